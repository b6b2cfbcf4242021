#!/usr/bin/env bash
# Renders the icon's PNG sizes from its SVG (dist/icons/). Run after changing the
# SVG and commit the PNGs; the build itself needs no SVG tool.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
icons="$here/dist/icons"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$icons/org.dashwren.Dashwren.svg" \
    -o "$icons/org.dashwren.Dashwren-$size.png"
done
