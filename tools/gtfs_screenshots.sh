#!/usr/bin/env bash
# Makes the screenshots of the section "GTFS-JPから作る" of docs/making-routes.md from the
# real fare data editor: starts build/bin/ruvano-editor under xvfb-run with openbox,
# opens ファイル → GTFSから読み込む... with the keyboard, chooses the transport ministry's
# sample feed (tests/data/datatool/gtfs-sample.zip) in the file dialog, filters the
# patterns, picks one and imports it, and saves a picture of each step.
#
#   tools/gtfs_screenshots.sh [OUTPUT_DIR]     (default docs/images)
#
# Needs xvfb-run, xdotool and ImageMagick's import (see scripts/install-deps), and
# openbox where installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/images}")
editor="$root/build/bin/ruvano-editor"
feed="$root/tests/data/datatool/gtfs-sample.zip"
[ -x "$editor" ] || { echo "build the editor first: $editor is missing" >&2; exit 1; }

if [ -z "${RUVANO_SCREENSHOT_DISPLAY:-}" ]; then
  exec env RUVANO_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1500x900x24" "$0" "$out"
fi

mkdir -p "$out"
work=$(mktemp -d)
wm=
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
fi
editor_pid=
cleanup() {
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1

keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.4; }
typed() { xdotool type --delay 250 "$1"; sleep 0.3; }
shot() {
  sleep 0.8
  import -screen -window "$(xdotool getactivewindow)" "$out/$1.png"
  echo "wrote $out/$1.png"
}

cd "$work"
"$editor" &
editor_pid=$!
window=$(xdotool search --sync --onlyvisible --name "運賃データエディタ" | head -1)
xdotool windowactivate --sync "$window"
xdotool windowmove "$window" 0 0 windowsize "$window" 1480 860

# The import dialog, the feed chosen in its file dialog.
keys ctrl+shift+g
dialog=$(xdotool search --sync --onlyvisible --name "GTFSから読み込む" | head -1)
xdotool windowactivate --sync "$dialog"
xdotool windowmove "$dialog" 20 20
keys alt+z
chooser=$(xdotool search --sync --onlyvisible --name "GTFSフィードを選ぶ" | head -1)
xdotool windowactivate --sync "$chooser"
typed "$feed"
keys Return
xdotool windowactivate --sync "$dialog"
sleep 1

# The patterns filtered by route number; the one left is chosen and its stops show beside.
typed "57"
shot gtfs-dialog

# Imported: the table, the announcement list and the report under them.
keys Return
xdotool windowactivate --sync "$window"
keys ctrl+Home Down Down Down Right Right Right
shot gtfs-imported
keys ctrl+q
# The editor asks about the unsaved import: 保存しない.
sleep 1
keys alt+n || true
wait "$editor_pid" || true
editor_pid=
