#!/usr/bin/env bash
# Renders the app icon's PNG sizes from assets/icons/tornevik.svg (needs rsvg-convert, Debian
# package librsvg2-bin). The PNGs are kept in the repository, so a build never needs this.
set -euo pipefail
cd "$(dirname "$0")/../assets/icons"
for size in 48 128 256; do
    rsvg-convert --width "$size" --height "$size" tornevik.svg --output "tornevik-$size.png"
done
