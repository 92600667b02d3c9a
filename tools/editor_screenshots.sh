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

. "$root/tools/screenshot_session.sh"
# One cell: its text, then Tab to the next column.
cell() { typed "$1"; keys Return Tab; }

# An empty table: the editor without a file.
cd "$work"
"$editor" &
program_pid=$!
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
wait "$program_pid" || true
program_pid=
