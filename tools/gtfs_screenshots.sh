#!/usr/bin/env bash
# Makes the screenshots of the section "GTFS-JPから作る" of docs/making-routes.md from the
# real fare data editor: starts build/bin/ruvano-editor under xvfb-run with openbox,
# opens ファイル → GTFSから読み込む... with the keyboard, chooses the transport ministry's
# sample feed (tests/data/datatool/gtfs-sample.zip) in the file dialog, filters the
# patterns, picks one, imports and saves it, rides it on the simulator's board, and saves
# a picture of each step.
#
#   tools/gtfs_screenshots.sh [OUTPUT_DIR]     (default docs/images)
#
# Needs xvfb-run, xdotool and ImageMagick's import (see scripts/install-deps), and
# openbox where installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/images}")
editor="$root/build/bin/ruvano-editor"
simulator="$root/build/bin/ruvano"
feed="$root/tests/data/datatool/gtfs-sample.zip"
for program in "$editor" "$simulator"; do
  [ -x "$program" ] || { echo "build the programs first: $program is missing" >&2; exit 1; }
done

. "$root/tools/screenshot_session.sh"

cd "$work"
"$editor" &
program_pid=$!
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
# Saved as 57.hy3 (and 57tp.csv beside it) in the scratch folder.
keys ctrl+shift+s
save=$(xdotool search --sync --onlyvisible --name "運賃データを保存" | head -1)
xdotool windowactivate --sync "$save"
typed "$work/57.hy3"
keys Return
sleep 1
[ -s "$work/57.hy3" ] || { echo "the route was not saved" >&2; exit 1; }
xdotool windowactivate --sync "$window"
keys ctrl+q
wait "$program_pid" || true
program_pid=

# Ridden on the board: the simulator started in that folder with settings of its own,
# route 57 from section 1, three stops on.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" SDL_AUDIODRIVER=dummy
"$simulator" &
program_pid=$!
board=$(xdotool search --sync --onlyvisible --name "ルヴァノ - 型番:ruvano" | head -1)
"$simulator" --send route 57-1
for _ in 1 2 3; do "$simulator" --send next; done
sleep 1
xdotool windowactivate --sync "$board"
shot gtfs-board
