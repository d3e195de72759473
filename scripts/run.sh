#!/usr/bin/env bash
# Installs what is missing, builds the app and starts it: in a window where a display exists,
# headless (writing screenshots) otherwise. Extra arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORNEVIK_TESTS=OFF -DTORNEVIK_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tornevik
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$build/tornevik" "$@"
else
    mkdir -p shots
    echo "No display found: running headless, screenshots go to $(pwd)/shots"
    exec "$build/tornevik" --headless --shots shots "$@"
fi
