#!/usr/bin/env bash
# Makes the screenshots of docs/making-routes.md from the real fare data editor: starts
# build/bin/ruvano-editor under xvfb-run with openbox, types a small route with the
# keyboard as a user does, and saves a picture of the window at each step.
#
#   tools/editor_screenshots.sh [OUTPUT_DIR]     (default docs/images)
#
# Needs xvfb-run, xdotool and ImageMagick's import (see scripts/install-deps), and
# openbox where installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/images}")
editor="$root/build/bin/ruvano-editor"
[ -x "$editor" ] || { echo "build the editor first: $editor is missing" >&2; exit 1; }

if [ -z "${RUVANO_SCREENSHOT_DISPLAY:-}" ]; then
  exec env RUVANO_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1500x900x24" "$0" "$out"
fi

mkdir -p "$out"
work=$(mktemp -d)
# A window manager places and activates the windows as on a desktop; without one the
# editor still runs.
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
# Slowly: xdotool lends a spare key code to each character the keyboard map lacks, and
# a quick run of them can lose one.
typed() { xdotool type --delay 250 "$1"; sleep 0.3; }
# One cell: its text, then Tab to the next column.
cell() { typed "$1"; keys Return Tab; }
# The active window as the screen shows it, tooltips over it included.
shot() {
  sleep 0.8
  import -screen -window "$(xdotool getactivewindow)" "$out/$1.png"
  echo "wrote $out/$1.png"
}

# An empty table: the editor without a file.
cd "$work"
"$editor" &
editor_pid=$!
window=$(xdotool search --sync --onlyvisible --name "運賃データエディタ" | head -1)
xdotool windowactivate --sync "$window"
xdotool windowmove "$window" 0 0 windowsize "$window" 1480 860
shot editor-empty

# Five stops: name, ticket number and distance, one row each; Ctrl+I adds a stop below.
stops=("駅前:1:0" "市役所前:2:0.8" "中央公園:3:1.9" "県立病院:4:3.1" "終点車庫:0:4.5")
for i in "${!stops[@]}"; do
  IFS=: read -r name ticket km <<<"${stops[$i]}"
  [ "$i" -gt 0 ] && keys ctrl+i
  keys Home
  cell "$name"
  cell "$ticket"
  cell "$km"
done
keys ctrl+Home Down Up
shot editor-stops

# 運賃を自動入力 by distance: base fare 180 for 2 km, then 30 per 1 km.
keys ctrl+shift+f
dialog=$(xdotool search --sync --onlyvisible --name "運賃を自動入力" | head -1)
xdotool windowactivate --sync "$dialog"
keys alt+k
keys alt+b ctrl+a; typed 180
keys alt+a ctrl+a; typed 30
keys alt+f ctrl+a; typed 2
keys alt+w ctrl+a; typed 1
keys alt+m
shot autofill-dialog
keys Return

# The fourth stop selected: the preview shows it as the board will.
xdotool windowactivate --sync "$window"
keys ctrl+Home Down Down Down Right Right Right
shot editor-filled

# A fare that cannot be stored is marked with its reason.
keys Right
cell 40000
keys Left Left
# The reason shows under the mouse.
xdotool mousemove --window "$window" 387 114
sleep 1.5
shot editor-problem
keys ctrl+z

# Saved as 5.hy3 beside the announcement list 5tp.csv.
keys ctrl+s
save=$(xdotool search --sync --onlyvisible --name "運賃データを保存" | head -1)
xdotool windowactivate --sync "$save"
typed "$work/5.hy3"
keys Return
sleep 1
[ -s "$work/5.hy3" ] || { echo "the route was not saved" >&2; exit 1; }
xdotool windowactivate --sync "$window"
keys ctrl+q
wait "$editor_pid" || true
editor_pid=
