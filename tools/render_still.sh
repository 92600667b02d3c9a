#!/usr/bin/env bash
# Makes the still of the section "動画に書き出す" of docs/user-guide.md from a video the
# real program renders: `ruvano --render` writes a short ride of the sample route 12 in a
# scratch folder, and ffmpeg takes one frame of that file, as a player shows it.
#
#   tools/render_still.sh [OUTPUT_DIR]     (default docs/images)
#
# Needs ffmpeg (see scripts/install-deps).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/images}")
simulator="$root/build/bin/ruvano"
[ -x "$simulator" ] || { echo "build the programs first: $simulator is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
cp "$root/data/samples/12.hy3" "$root/data/samples/12tp.csv" "$work/"
cd "$work"
# Four seconds a row to the third, at zoom 2; the frame is taken on the third row.
"$simulator" --render ride.mp4 --route 12-1 --zoom 2 --timing every 4 --until 3 2>/dev/null
ffmpeg -v error -y -ss 19.5 -i ride.mp4 -frames:v 1 "$out/render-still.png"
echo "wrote $out/render-still.png"
