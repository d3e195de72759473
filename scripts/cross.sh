#!/usr/bin/env bash
# What the cross builds of scripts/package.sh and scripts/test-arm64.sh share.
#
#   scripts/cross.sh toolchain ARCH   prints the CMake toolchain file of a Debian architecture
#   scripts/cross.sh host-tools       builds the programs that a cross build runs while it builds
#                                     (target host_tools of a native build, build/host) and prints
#                                     that build folder
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
toolchain)
    case "${2:-}" in
    arm64) echo "$PWD/cmake/Toolchain-aarch64-linux-gnu.cmake" ;;
    *)
        echo "no cross build for architecture '${2:-}': arm64 is the one there is" >&2
        exit 2
        ;;
    esac
    ;;
host-tools)
    host=build/host
    cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORNEVIK_TESTS=OFF -DTORNEVIK_BENCH=OFF >/dev/null
    cmake --build "$host" -j "$(nproc)" --target host_tools >&2
    echo "$host"
    ;;
*)
    echo "usage: scripts/cross.sh toolchain ARCH | host-tools" >&2
    exit 2
    ;;
esac
