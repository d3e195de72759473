#!/usr/bin/env bash
# Cross-builds the optimised program for arm64 (the Linux phones) and runs it on this machine under
# qemu's user-mode emulation: --version, a headless start that must write its screenshots, then,
# with CTest, every scenario, the installation and Debian package checks and the guide's pictures,
# all with the arm64 program. Prints how long the emulated program takes to start and how much
# memory it holds. Not part of CI: see the README for why and how long it takes.
#
#   scripts/test-arm64.sh [ctest arguments]          the program's tests (build/arm64)
#   scripts/test-arm64.sh --all [ctest arguments]    every test, the unit tests built for arm64 too
set -euo pipefail
cd "$(dirname "$0")/.."
all=false
if [[ "${1:-}" == "--all" ]]; then
    all=true
    shift
fi
bash scripts/deps.sh --arch arm64 --emulate
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The kernel hands arm64 programs to qemu once the handler is registered, so that every test, and
# every program a test starts, runs the arm64 binaries as they are. Systems with systemd register it
# when qemu-user-static is installed; elsewhere it is done here.
binfmt=/proc/sys/fs/binfmt_misc
if [[ ! -e $binfmt/qemu-aarch64 ]]; then
    if [[ ! -e $binfmt/register ]]; then $SUDO mount -t binfmt_misc binfmt_misc "$binfmt"; fi
    $SUDO update-binfmts --enable qemu-aarch64
fi

build=build/arm64
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORNEVIK_BENCH=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/Toolchain-arm64.cmake" >/dev/null
if $all; then
    cmake --build "$build" -j "$(nproc)"
else
    cmake --build "$build" -j "$(nproc)" --target tornevik packaging_files
fi
program=$build/tornevik
file -b "$program" | grep -q 'ARM aarch64' || { echo "$program is no arm64 program" >&2; exit 1; }

work=$build/emulated
rm -rf "$work"
mkdir -p "$work"
offline=(--server http://127.0.0.1:9 --graph http://127.0.0.1:9)
export XDG_CONFIG_HOME=$PWD/$work/no-config
# measure NAME command...: runs the command, prints its wall time and peak memory (qemu's own
# included), and fails when the command fails.
measure() {
    local name=$1
    shift
    /usr/bin/time -f "$name: %e s, peak memory %M KiB" -o "$work/$name.time" "$@" >"$work/$name.out" 2>&1 ||
        { cat "$work/$name.out"; exit 1; }
    cat "$work/$name.time"
}
measure version "$program" --version
grep -qx "tornevik $(sed -n 's/^project(tornevik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" "$work/version.out" ||
    { echo "--version printed: $(cat "$work/version.out")" >&2; exit 1; }
measure headless "$program" --headless --shots "$work/shots" --store "$work/tornevik.db" "${offline[@]}"
ls "$work"/shots/*.png >/dev/null || { echo "the headless start wrote no screenshot" >&2; exit 1; }
echo "screenshots of the headless start: $work/shots"

if $all; then
    ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600 "$@"
else
    ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 300 \
        -R '^(scenario|install|docs)\.' "$@"
fi
