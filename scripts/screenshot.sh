#!/bin/sh
# Takes a screenshot of the real bench window under a private X server and
# saves it as a PNG. Builds nothing: pass the built program.
#
#   scripts/screenshot.sh [--lang en|ru] [--in-use | --diagram | --protocol] [program] [output.png]
#   defaults: build/default/ui/twoport-bench  docs/screenshot.png
#             (docs/screenshot-in-use.png with --in-use,
#             docs/screenshot-diagram.png with --diagram,
#             docs/screenshot-protocol.png with --protocol;
#             docs/screenshot-en.png, docs/screenshot-in-use-en.png, … with --lang en)
#
# --lang runs the program in that language as a user's UI languages choose
# it (LANGUAGE and LANG; LC_ALL and LC_MESSAGES unset); without it the
# program gets the environment it is given.
#
# With --in-use the bench is first driven as a student would: the load box
# closed, ON pressed, the voltage slider set to 100 with the keyboard.
# --diagram does the same, then opens the phasor diagram with its shortcut
# and saves the bench and the diagram beside it as one picture.
# --protocol does the same as --in-use, then records the four tests without
# and with C0 (Ctrl+R), opens the protocol window (Ctrl+M), shows its tab of
# coefficients and saves that window.
#
# Needs Xvfb, xwininfo (x11-utils) and import (imagemagick); --in-use and
# --diagram also need xdotool.
set -eu

in_use=false
diagram=false
protocol=false
lang=
while :; do
  case "${1:-}" in
    --lang) [ $# -ge 2 ] || { echo "screenshot.sh: --lang takes en or ru" >&2; exit 2; }
            lang=$2; shift 2 ;;
    --in-use) in_use=true; shift ;;
    --diagram) in_use=true; diagram=true; shift ;;
    --protocol) in_use=true; protocol=true; shift ;;
    *) break ;;
  esac
done
# The windows' titles in the language, as the script finds them.
title="Исследование четырехполюсника"
protocol_title="Протокол измерений"
diagram_title="Векторная диаграмма"
case "$lang" in
  '') ;;
  en)
    title="Two-Port Network Study"
    protocol_title="Measurement protocol"
    diagram_title="Phasor diagram"
    locale=en_US.UTF-8 ;;
  ru) locale=ru_RU.UTF-8 ;;
  *) echo "screenshot.sh: --lang takes en or ru" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/default/ui/twoport-bench}
default_output=$root/docs/screenshot.png
$in_use && default_output=$root/docs/screenshot-in-use.png
$diagram && default_output=$root/docs/screenshot-diagram.png
$protocol && default_output=$root/docs/screenshot-protocol.png
[ -n "$lang" ] && default_output=${default_output%.png}-$lang.png
output=${2:-$default_output}
display=${SCREENSHOT_DISPLAY:-:99}

tools="Xvfb xwininfo import"
$in_use && tools="$tools xdotool"
for tool in $tools; do
  command -v "$tool" >/dev/null 2>&1 || { echo "screenshot.sh: $tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "screenshot.sh: no program at $program" >&2; exit 1; }

# Room for the diagram beside the bench.
screen=1280x800
$diagram && screen=1800x800
Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
server=$!
app=
# The program's settings (the diagram's remembered place) start empty.
settings=$(mktemp -d)
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$server" 2>/dev/null || true
  rm -rf "$settings"
}
trap cleanup EXIT INT TERM

export DISPLAY="$display"
export XDG_CONFIG_HOME="$settings"
# No protocol comes back from the user's recovery copy, none is left behind.
export XDG_DATA_HOME="$settings/data"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
if [ -n "$lang" ]; then
  unset LC_ALL LC_MESSAGES
  export LANGUAGE="$lang" LANG="$locale"
fi
# Wait for the server.
i=0
until xwininfo -root >/dev/null 2>&1; do
  i=$((i + 1)); [ $i -le 50 ] || { echo "screenshot.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done

"$program" &
app=$!

# The id of the first window whose title begins with $1, once it is there
# (waiting up to $2 tenths of a second); then time for it to paint.
window_titled() {
  local id= i=0
  while [ -z "$id" ]; do
    i=$((i + 1)); [ $i -le "$2" ] || { echo "screenshot.sh: the window \"$1\" did not appear" >&2; exit 1; }
    sleep 0.1
    id=$(xwininfo -root -tree | awk -v t="\"$1" 'index($0, t) { print $1; exit }')
  done
  sleep 1
  echo "$id"
}

window=$(window_titled "$title\"" 100)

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

if $protocol; then
  # The load is closed and the source on at 100 V. Each test once without
  # and once with C0: 1хх, 1кз, then reversed 2кз, 2хх.
  record() {
    xdotool key ctrl+r; sleep 0.2
    click 376 132; xdotool key ctrl+r; sleep 0.2   # c0check on, record
    click 376 132                                  # and off
  }
  click 615 212; record                 # load open: 1хх
  click 615 212; click 704 92; record   # load and short circuit closed: 1кз
  click 560 290; record                 # reverse: 2кз
  click 615 212; record                 # load open: 2хх
  xdotool key ctrl+m
  window=$(window_titled "$protocol_title" 50)
  xdotool key Tab Right   # from the measurements to the tab bar, then the next tab
  xdotool mousemove 0 0
  sleep 0.5
fi

mkdir -p "$(dirname "$output")"
if $diagram; then
  xdotool key ctrl+d
  beside=$(window_titled "$diagram_title\"" 50)
  # Both windows, cut from the screen: the smallest rectangle around them.
  box() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                                   /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, x + w, y + h }'; }
  set -- $(box "$window") $(box "$beside")
  left=$(( $1 < $5 ? $1 : $5 )); top=$(( $2 < $6 ? $2 : $6 ))
  right=$(( $3 > $7 ? $3 : $7 )); bottom=$(( $4 > $8 ? $4 : $8 ))
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$output"
else
  import -window "$window" "$output"
fi
echo "saved $output"
