#!/usr/bin/env bash
# The window's size across runs of the real program on private X servers (Xvfb): a first run opens
# at 80 % of the screen's height in the design's proportions; a --window size larger than the
# screen opens scaled down in proportion, one below the minimum (where every text stays readable)
# opens at the minimum; the size the window had when it closed is kept in the settings folder and
# opens the next run without --window; headless and scenario runs never write it.
# Usage: WindowSize.sh TORNEVIK SCENARIO WORK
set -euo pipefail
tornevik=$1
scenario=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
export XDG_CONFIG_HOME=$work/config
memory=$XDG_CONFIG_HOME/tornevik/window.json
# A run that falls back to headless writes its pictures here, not into the current folder.
common=(--store "$work/tornevik.db" --shots "$work/shots" --server http://127.0.0.1:9 --graph http://127.0.0.1:9)

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# A private X server of the given screen size; it picks a free display number itself, so that
# parallel tests never meet.
servers=()
trap 'kill "${servers[@]}" 2>/dev/null' EXIT
start_server() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    servers+=($!)
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -1 "$work/display")"
}

# Starts the program in a window, reports its size once it is on screen, closes it. A program
# that cannot open its window would run headless, so its first frame never comes.
window_size() {
    "$tornevik" "${common[@]}" "$@" >"$work/out.txt" 2>&1 &
    local pid=$! id="" size=""
    for _ in $(seq 300); do
        id=$(xdotool search --pid "$pid" 2>/dev/null | head -1 || true)
        if [ -n "$id" ] && grep -q "first frame" "$work/out.txt"; then break; fi
        sleep 0.1
    done
    [ -n "$id" ] || fail "no window appeared: $(cat "$work/out.txt")"
    size=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
    kill -TERM "$pid"
    wait "$pid" || fail "the program did not end cleanly on SIGTERM"
    echo "$size"
}

export TORNEVIK_REPORT_FIRST_FRAME=1
start_server 1280x1024x24
first=$(window_size)
[ "$first" = "461x819" ] || fail "a first window on a 1280x1024 screen: $first"
rm -f "$memory"

start_server 480x800x24
[ "$(window_size --window 2000x3000)" = "480x720" ] || fail "a 2000x3000 window on a 480x800 screen"
grep -q '"width":480' "$memory" && grep -q '"height":720' "$memory" || fail "remembered: $(cat "$memory")"
[ "$(window_size)" = "480x720" ] || fail "the remembered size did not open the next run"
[ "$(window_size --window 420x760)" = "420x760" ] || fail "--window did not win over the remembered size"
small=$(window_size --window 200x300)
[ "$small" = "394x700" ] || fail "a window below the minimum: $small"

# Ctrl+Q ends the program as closing its window does: cleanly, keeping the window's size.
rm -f "$memory"
"$tornevik" "${common[@]}" --window 420x760 >"$work/out.txt" 2>&1 &
pid=$!
for _ in $(seq 300); do
    id=$(xdotool search --pid "$pid" 2>/dev/null | head -1 || true)
    if [ -n "$id" ] && grep -q "first frame" "$work/out.txt"; then break; fi
    sleep 0.1
done
xdotool windowfocus "$id" key ctrl+q
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    fail "Ctrl+Q did not end the program"
fi
wait "$pid" || fail "the program did not end cleanly on Ctrl+Q"
grep -q '"width":420' "$memory" || fail "Ctrl+Q did not keep the window's size"

before=$(cat "$memory")
"$tornevik" "${common[@]}" --headless >/dev/null
"$tornevik" --headless --script "$scenario" --store "$work/scenario.db" --shots "$work/shots" \
    --server http://127.0.0.1:9 --graph http://127.0.0.1:9 >/dev/null
[ "$(cat "$memory")" = "$before" ] || fail "a headless run wrote the window size: $(cat "$memory")"
echo "window sizes as expected"
