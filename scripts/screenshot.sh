#!/bin/sh
# Takes a screenshot of the real bench window under a private X server and
# saves it as a PNG. Builds nothing: pass the built program.
#
#   scripts/screenshot.sh [program] [output.png]
#   defaults: build/default/ui/twoport-bench  docs/screenshot.png
#
# Needs Xvfb, xwininfo (x11-utils) and import (imagemagick).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/default/ui/twoport-bench}
output=${2:-$root/docs/screenshot.png}
display=${SCREENSHOT_DISPLAY:-:99}
title="Исследование четырехполюсника"

for tool in Xvfb xwininfo import; do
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

mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "saved $output"
