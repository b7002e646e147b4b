#!/usr/bin/env bash
# Runs every measurement of docs/performance.md on an existing build and
# prints the figures, each beside its baseline. Builds nothing.
# Usage: scripts/measure-performance.sh [build dir, default build/dev] [runs, default 20]
# Wall-clock figures are medians: other work on the machine makes single
# runs noisy.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
runs=${2:-20}
bin=$build/benchmarks
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# The probes start as the program does, protocol included: a data folder of
# their own, so no user's recovery file is read or written.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
field() { awk -v k="$1" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }'; }

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2-), $(nproc) CPUs, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo

echo "== one dispatch, callgrind instructions (baseline: 4 ParseParameter + 5 FormatReading alone)"
direct=$(scripts/count-instructions.sh "$bin/dispatch_count" | awk '{ print $NF }')
reverse=$(scripts/count-instructions.sh "$bin/dispatch_count" reverse | awk '{ print $NF }')
parts=$(scripts/count-instructions.sh "$bin/dispatch_count" parts | awk '{ print $NF }')
echo "direct $direct  reverse $reverse  baseline $parts  ratio direct/baseline $(ratio "$direct" "$parts")  goal < 2000"
echo

echo "== one dispatch, wall clock (Google Benchmark, median of 10 repetitions)"
bench_json=$(mktemp)
"$bin/dispatch_benchmark" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$bench_json" 2>/dev/null
ns() { python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print([b['real_time'] for b in d['benchmarks'] if b['name']==sys.argv[2]+'_median'][0])" "$bench_json" "$1"; }
d_ns=$(ns BM_Dispatch/direct); r_ns=$(ns BM_Dispatch/reverse); p_ns=$(ns BM_ParseParameter); f_ns=$(ns BM_FormatReading)
base_ns=$(awk -v p="$p_ns" -v f="$f_ns" 'BEGIN { printf "%.1f", 4 * p + 5 * f }')
printf 'direct %.1f ns  reverse %.1f ns  baseline 4x%.1f + 5x%.1f = %s ns  ratio %s\n' \
  "$d_ns" "$r_ns" "$p_ns" "$f_ns" "$base_ns" "$(ratio "$d_ns" "$base_ns")"
rm -f "$bench_json"
echo

# Start-up: the bench window and the bare window alternate, $runs each. The
# launch time is bash's clock just before the exec.
startup() {
  local label=$1
  shift
  local out
  out=$(mktemp)
  for ((i = 0; i < runs; i++)); do
    for probe in startup_probe bare_window_probe; do
      "$@" "$bin/$probe" "$EPOCHREALTIME" 2>/dev/null | sed "s/^/$probe /" >>"$out"
    done
  done
  local bt bb rt rb
  bt=$(grep '^startup_probe ' "$out" | field first_frame_ms | median)
  bb=$(grep '^bare_window_probe ' "$out" | field first_frame_ms | median)
  rt=$(grep '^startup_probe ' "$out" | field rss_kib | median)
  rb=$(grep '^bare_window_probe ' "$out" | field rss_kib | median)
  echo "$label: first frame bench ${bt} ms, bare ${bb} ms, ratio $(ratio "$bt" "$bb");" \
    "VmRSS bench ${rt} KiB, bare ${rb} KiB, ratio $(ratio "$rt" "$rb")  (medians of $runs; goal <= 1.2)"
  rm -f "$out"
}

# One X server for every run under xcb.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$XDG_DATA_HOME"' EXIT
for _ in $(seq 50); do
  DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break || sleep 0.1
done

echo "== start-up to the first painted frame and resident memory (baseline: bare QMainWindow 926x577 with a menu bar)"
startup "xcb on Xvfb" env DISPLAY="$display" QT_QPA_PLATFORM=xcb
startup "offscreen" env QT_QPA_PLATFORM=offscreen
echo

# A drag in every mode, 5 runs each, alternating; medians. A flood offers the
# moves as fast as the window takes them; a paced drag at 1 kHz offers one
# every millisecond, as a fast mouse does.
drag() {
  local label=$1
  shift
  local out
  out=$(mktemp)
  for ((i = 0; i < 5; i++)); do
    for mode in bench diagram closed protocol bare; do
      "$@" "$bin/drag_probe" "$mode" 2000 2>/dev/null | sed "s/^/flood-$mode /" >>"$out"
    done
    for mode in bench diagram protocol bare; do
      "$@" "$bin/drag_probe" "$mode" 1000 1000 2>/dev/null | sed "s/^/paced-$mode /" >>"$out"
    done
  done
  local k mode
  of() { grep "^$1 " "$out" | field "$2" | median; }
  for mode in bench diagram closed protocol bare; do
    printf '%s %s:' "$label" "$mode"
    for k in steps_per_s reports_per_s paints_per_s step_median_ms step_p99_ms step_max_ms; do
      printf ' %s %s' "$k" "$(of "flood-$mode" "$k")"
    done
    echo
  done
  local bare_steps bare_pace
  bare_steps=$(of flood-bare steps_per_s)
  for mode in bench diagram closed protocol; do
    local goal=0.6
    [[ $mode == diagram ]] && goal=0.25
    echo "$label $mode: steps/s over the bare slider's $(ratio "$(of "flood-$mode" steps_per_s)" "$bare_steps")  goal >= $goal"
  done
  for mode in bench diagram protocol bare; do
    printf '%s %s at 1 kHz:' "$label" "$mode"
    for k in pace step_median_ms step_p99_ms step_max_ms; do
      printf ' %s %s' "$k" "$(of "paced-$mode" "$k")"
    done
    echo
  done
  bare_pace=$(of paced-bare pace)
  for mode in bench diagram protocol; do
    echo "$label $mode at 1 kHz: pace over the bare slider's $(ratio "$(of "paced-$mode" pace)" "$bare_pace")  goal >= 0.9"
  done
  rm -f "$out"
}

echo "== slider drag, one-pixel steps, painting after each (diagram: the phasor diagram open beside the bench,"
echo "   closed: opened and closed again, protocol: the protocol window open beside it; baseline: bare QSlider,"
echo "   connected to nothing; a flood of 2000 moves and 1000 moves at 1 kHz; medians of 5)"
drag "xcb on Xvfb" env DISPLAY="$display" QT_QPA_PLATFORM=xcb
drag "offscreen" env QT_QPA_PLATFORM=offscreen
echo "a 60 frames-per-second drag needs every step under 16.7 ms"
