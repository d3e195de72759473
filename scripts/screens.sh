#!/usr/bin/env bash
# Makes the screenshots of the user guide: every line of docs/screens/screens.txt is run as a
# scenario (docs/screens/seed.scn, then the line's steps, then the screenshot), headless on the
# virtual clock, and the picture goes to docs/screens/NAME.png. The gallery of docs/guide.md
# (between its "screens" markers) is written from the same lines.
#
#     scripts/screens.sh                 builds build/release/tornevik, writes docs/screens/*.png
#     scripts/screens.sh --check DIR     writes the pictures into DIR instead and fails when a
#                                        line does not run, its picture is not in docs/screens,
#                                        or the guide's gallery is not the one the lines give
# TORNEVIK=PATH uses that program instead of building one; TORNEVIK_SCREENS_JOBS=N runs N lines
# at a time (4 by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
table="$root/docs/screens/screens.txt"
seed="$root/docs/screens/seed.scn"
guide="$root/docs/guide.md"
out="$root/docs/screens"
check=false
if [ "${1:-}" = "--check" ]; then
    check=true
    out="${2:?--check needs a folder}"
fi

program="${TORNEVIK:-}"
if [ -z "$program" ]; then
    bash "$root/scripts/deps.sh"
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORNEVIK_TESTS=OFF \
        -DTORNEVIK_BENCH=OFF >/dev/null
    cmake --build "$root/build/release" -j "$(nproc)" --target tornevik
    program="$root/build/release/tornevik"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
gallery="$work/gallery.md"
: >"$gallery"
failed=0
cells=()
names=()
parallel="${TORNEVIK_SCREENS_JOBS:-4}"
trim() { sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' <<<"$1"; }

# One line's run: its screenshot goes to its own folder, its output to its own log, and NAME.ok
# marks a run that held. No settings file of the user's, and no network: every download fails at once.
shoot() {
    local name="$1" script="$2" base="${1%.png}"
    shift 2
    if XDG_CONFIG_HOME="$work/no-config" "$program" --headless --script "$script" --shots "$work/shots-$base" \
        --server http://127.0.0.1:9 --graph http://127.0.0.1:9 "$@" >"$work/$base.log" 2>&1; then
        touch "$work/$base.ok"
    fi
}

while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in '#'* | '') continue ;; esac
    IFS='|' read -r name steps caption <<<"$line"
    name="$(trim "$name")"
    caption="$(trim "$caption")"
    script="$work/${name%.png}.scn"
    cp "$seed" "$script"
    options=()
    IFS=';' read -ra parts <<<"$steps"
    for part in "${parts[@]}"; do
        part="$(trim "$part")"
        if [[ "$part" == --* ]]; then
            options+=("$part")
        elif [ -n "$part" ]; then
            echo "$part" >>"$script"
        fi
    done
    echo "screenshot $name" >>"$script"
    # The runs are independent: a few at a time, their results taken in the table's order below.
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || true
    done
    shoot "$name" "$script" "${options[@]}" &
    names+=("$name")
    cells+=("<img src=\"screens/$name\" width=\"200\" alt=\"$caption\"><br>$caption")
done <"$table"
wait

for name in "${names[@]}"; do
    base="${name%.png}"
    if [ -f "$work/$base.ok" ] && [ -f "$work/shots-$base/$name" ]; then
        mv "$work/shots-$base/$name" "$out/$name"
        echo "$out/$name"
    else
        echo "screens: the line of $name does not run:" >&2
        cat "$work/$base.log" >&2
        failed=1
    fi
    if $check && [ ! -f "$root/docs/screens/$name" ]; then
        echo "screens: docs/screens/$name is missing; run scripts/screens.sh" >&2
        failed=1
    fi
done

# Three screens a row.
for ((i = 0; i < ${#cells[@]}; i += 3)); do
    row="|"
    for ((j = i; j < i + 3; j++)); do
        row+=" ${cells[j]:-} |"
    done
    echo "$row" >>"$gallery"
done

# The guide with its gallery replaced by the one of the lines.
written="$work/guide.md"
awk -v gallery="$gallery" '
    /<!-- screens -->/ { print; print ""; print "| | | |"; print "|:-:|:-:|:-:|";
                         while ((getline row < gallery) > 0) print row; print ""; skipping = 1; next }
    /<!-- \/screens -->/ { skipping = 0 }
    !skipping { print }' "$guide" >"$written"
if $check; then
    if ! cmp -s "$written" "$guide"; then
        echo "screens: the gallery of docs/guide.md is not the one docs/screens/screens.txt gives;" \
            "run scripts/screens.sh" >&2
        diff "$guide" "$written" >&2 || true
        failed=1
    fi
else
    cp "$written" "$guide"
fi
exit "$failed"
