#!/usr/bin/env bash
# Builds the optimised program and its Debian package, checks the package with lintian, and
# prints the package's path. Install it with: sudo apt install ./build/package/tornevik_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORNEVIK_TESTS=OFF -DTORNEVIK_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tornevik packaging_files
rm -f "$build"/tornevik_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/tornevik_*.deb)
lintian --fail-on error "$package" >&2
echo "$package"
