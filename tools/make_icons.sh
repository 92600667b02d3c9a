#!/usr/bin/env bash
# Renders the committed PNG sizes of the program's icon from packaging/icons/ruvano.svg.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" ruvano.svg -o "ruvano-$size.png"
done
