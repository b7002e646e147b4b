#!/bin/sh
# Takes a screenshot of the real bench window under a private X server and
# saves it as a PNG. Builds nothing: pass the built program.
#
#   scripts/screenshot.sh [--in-use] [program] [output.png]
#   defaults: build/default/ui/twoport-bench  docs/screenshot.png
#
# With --in-use the bench is first driven as a student would: the load box
# closed, ON pressed, the voltage slider set to 100 with the keyboard.
#
# Needs Xvfb, xwininfo (x11-utils) and import (imagemagick); --in-use also
# needs xdotool.
set -eu

in_use=false
if [ "${1:-}" = "--in-use" ]; then
  in_use=true
  shift
fi

root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/default/ui/twoport-bench}
output=${2:-$root/docs/screenshot.png}
display=${SCREENSHOT_DISPLAY:-:99}
title="Исследование четырехполюсника"

tools="Xvfb xwininfo import"
$in_use && tools="$tools xdotool"
for tool in $tools; do
  command -v "$tool" >/dev/null 2>&1 || { echo "screenshot.sh: $tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "screenshot.sh: no program at $program" >&2; exit 1; }

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$server" 2>/dev/null || true
}
trap cleanup EXIT INT TERM

export DISPLAY="$display"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# Wait for the server.
i=0
until xwininfo -root >/dev/null 2>&1; do
  i=$((i + 1)); [ $i -le 50 ] || { echo "screenshot.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done

"$program" &
app=$!

# Wait for the window, then give it time to paint.
window=
i=0
while [ -z "$window" ]; do
  i=$((i + 1)); [ $i -le 100 ] || { echo "screenshot.sh: the window did not appear" >&2; exit 1; }
  sleep 0.1
  window=$(xwininfo -root -tree | awk -v t="\"$title\"" 'index($0, t) { print $1; exit }')
done
sleep 1

if $in_use; then
  # Client coordinates from the bench's layout, below the menu bar.
  height=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
  menu=$((height - 577))
  click() {
    xdotool mousemove --window "$window" "$1" $(($2 + menu)) click 1
    sleep 0.2
  }
  click 615 212   # hhcheck
  click 612 452   # Button1, ON
  click 78 50     # U1track near its top: focus, one step
  xdotool key End
  i=0
  while [ $i -lt 40 ]; do xdotool key Prior; i=$((i + 1)); done
  xdotool mousemove 0 0
  sleep 0.5
fi

mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "saved $output"
