#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need; does nothing when all are there.
#
#   scripts/deps.sh                      this machine's build
#   scripts/deps.sh --arch ARCH          and a cross build for the Debian architecture ARCH (arm64):
#                                        its compiler and ARCH's copies of the libraries (multiarch)
#   scripts/deps.sh --arch ARCH --emulate   and qemu's user-mode emulation, to run ARCH's programs here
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
# The libraries that the program and its tests link, as a cross build needs them for its target.
target_libraries=(
    libsdl2-dev libx11-dev libcairo2-dev libpango1.0-dev libfontconfig-dev
    libpng-dev libjpeg62-turbo-dev libgif-dev
    libcurl4-openssl-dev libpugixml-dev libsqlite3-dev
    libgtest-dev libgmock-dev libcpp-httplib-dev
)
emulation=(qemu-user-static binfmt-support time file)
cross=""
if [[ "${1:-}" == "--arch" ]]; then
    cross=${2:?"--arch needs a Debian architecture, such as arm64"}
    packages+=("crossbuild-essential-$cross" "${target_libraries[@]/%/:$cross}")
    if [[ "${3:-}" == "--emulate" ]]; then packages+=("${emulation[@]}"); fi
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [[ -n $cross ]] && ! dpkg --print-foreign-architectures | grep -qx "$cross"; then
    $SUDO dpkg --add-architecture "$cross"
fi
missing=()
for pkg in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    # Another build on the machine may be installing too: wait for its lock rather than fail.
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
        -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi
