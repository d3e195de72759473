#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need; does nothing when all are there.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config ccache git
    libsdl2-dev libx11-dev libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-dejavu-core
    libpng-dev libjpeg62-turbo-dev libgif-dev
    libcurl4-openssl-dev libpugixml-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    libdecor-0-plugin-1-cairo xvfb xdotool xauth python3
    desktop-file-utils appstream lintian
    clang-16 libclang-rt-16-dev
)
missing=()
for pkg in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
