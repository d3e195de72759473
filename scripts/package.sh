#!/usr/bin/env bash
# Builds the optimised program and its Debian package, checks the package with lintian, and
# prints the package's path. Install it with: sudo apt install ./build/package/tornevik_*.deb
#
#   scripts/package.sh                 the package of this machine's architecture (build/package)
#   scripts/package.sh --arch arm64    a package for 64-bit ARM (Linux phones), cross-built with
#                                      Debian's cross compiler and arm64 libraries (build/package-arm64)
set -euo pipefail
cd "$(dirname "$0")/.."
native=$(dpkg --print-architecture)
arch=$native
if [[ "${1:-}" == "--arch" ]]; then
    arch=${2:?"--arch needs a Debian architecture, such as arm64"}
fi
release=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DTORNEVIK_TESTS=OFF -DTORNEVIK_BENCH=OFF)

if [[ $arch == "$native" ]]; then
    bash scripts/deps.sh
    build=build/package
    cmake -S . -B "$build" "${release[@]}" >/dev/null
else
    # The cross build makes the programs it runs while building with a native build of its own.
    toolchain=$PWD/cmake/Toolchain-$arch.cmake
    if [[ ! -f $toolchain ]]; then
        echo "no cross build for architecture '$arch': cmake/ has a toolchain file for arm64" >&2
        exit 2
    fi
    bash scripts/deps.sh --arch "$arch"
    build=build/package-$arch
    cmake -S . -B "$build" "${release[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target tornevik packaging_files
rm -f "$build"/tornevik_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/tornevik_*_"$arch".deb)
lintian --fail-on error "$package" >&2
echo "$package"
