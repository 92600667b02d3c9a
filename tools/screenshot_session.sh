# Shared set-up of the screenshot scripts that drive a real program with the keyboard.
# Source it from a script after setting `out` (the pictures' folder); it re-runs the
# script under xvfb-run with openbox where installed, and gives:
#   work       a scratch folder, removed at exit
#   keys K...  presses keys (xdotool names), then lets the program answer
#   typed TEXT types text slowly
#   shot NAME  saves the active window as $out/NAME.png
#   program_pid=...  set it to a started program's pid; it is killed at exit
# Needs xvfb-run, xdotool and ImageMagick's import (see scripts/install-deps).

if [ -z "${RUVANO_SCREENSHOT_DISPLAY:-}" ]; then
  exec env RUVANO_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1500x900x24" "$0" "$out"
fi

mkdir -p "$out"
work=$(mktemp -d)
# A window manager places and activates the windows as on a desktop; without one the
# programs still run.
wm=
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
fi
program_pid=
screenshot_cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$work"
}
trap screenshot_cleanup EXIT
sleep 1

keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.4; }
# Slowly: xdotool lends a spare key code to each character the keyboard map lacks, and
# a quick run of them can lose one.
typed() { xdotool type --delay 250 "$1"; sleep 0.3; }
# The active window as the screen shows it, tooltips over it included.
shot() {
  sleep 0.8
  import -screen -window "$(xdotool getactivewindow)" "$out/$1.png"
  echo "wrote $out/$1.png"
}
