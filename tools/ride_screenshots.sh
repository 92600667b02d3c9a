#!/usr/bin/env bash
# Makes the screenshots of the user guide's section 自動運行 from the real simulator:
# imports route 57 from the sample feed with ruvano-data, makes a recorded ride over its
# stops with tools/make_ride_track.py, starts a copy of build/bin/ruvano under xvfb-run
# with openbox, sets the route, opens 自動運行 with F5 and rides it on the recorded track
# and on the timetable, saving a picture of each.
#
#   tools/ride_screenshots.sh [OUTPUT_DIR]     (default docs/images)
#
# Needs xvfb-run, xdotool, ImageMagick's import and python3 (see scripts/install-deps),
# and openbox where installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/images}")
build="$root/build/bin"
feed="$root/tests/data/datatool/gtfs-sample"
for program in "$build/ruvano" "$build/ruvano-data"; do
  [ -x "$program" ] || { echo "build the programs first: $program is missing" >&2; exit 1; }
done

. "$root/tools/screenshot_session.sh"

# The route and its recorded ride in a folder of their own; the program in another, so
# that its settings and side files start empty beside it.
mkdir -p "$work/route" "$work/prog"
"$build/ruvano-data" from-gtfs "$feed" --route 21000-0 -o "$work/route" >/dev/null
python3 "$root/tools/make_ride_track.py" "$work/route/57.hy3.stops" "$work/route/ride.nmea" \
  --stand 10 --speed 12 --passes 5 --miss 9
cp "$build/ruvano" "$build"/libLVP4Res* "$work/prog/"
cp -r "$build/data" "$work/prog/data"
cat >"$work/prog/ruvano.run.ini" <<EOF
[ride]
source=file
speed=10
[track]
file=$work/route/ride.nmea
EOF

cd "$work/route"
export XDG_CACHE_HOME="$work/cache" SDL_AUDIODRIVER=dummy
simulator="$work/prog/ruvano"
"$simulator" &
program_pid=$!
board=$(xdotool search --sync --onlyvisible --name "ルヴァノ - 型番:ruvano" | head -1)
"$simulator" --send route 57-1
"$simulator" --send status >/dev/null

# F5 on the board opens the window; the recorded ride at 10x, a few stops on.
xdotool windowactivate --sync "$board"
keys F5
ride=$(xdotool search --sync --onlyvisible --name "自動運行" | head -1)
xdotool windowmove "$ride" 760 40
"$simulator" --send auto start
sleep 9
xdotool windowactivate --sync "$ride"
shot ride-track

# The timetable at 60x: the ride's clock runs a minute a second.
"$simulator" --send auto stop
xdotool windowactivate --sync "$ride"
keys alt+t
"$simulator" --send auto speed 60
"$simulator" --send auto start
sleep 6
xdotool windowactivate --sync "$ride"
shot ride-timetable
"$simulator" --send auto stop
