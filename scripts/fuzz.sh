#!/usr/bin/env bash
# Builds the fuzz preset and runs each fuzz target for a while, all at once.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target...]
# Targets: parse reading recalculation protocol soft-real soft-bench student-value (default all;
# the last two compare the software 80-bit type with the x87). The committed seeds in
# fuzz/corpus/<target> are copied to a scratch corpus, so they do not grow;
# inputs that make a target fail are kept in build/fuzz/findings/<target>/.
# Exits non-zero when any target fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(parse reading recalculation protocol soft-real soft-bench student-value); fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$(nproc)" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=build/fuzz/findings

declare -A pids
for target in "${targets[@]}"; do
  [ -d "fuzz/corpus/$target" ] || { echo "no such fuzz target: $target" >&2; exit 2; }
  mkdir -p "$work/$target" "$findings/$target"
  cp fuzz/corpus/"$target"/* "$work/$target"/
  case "$target" in
    reading | soft-real) dictionary=() ;;
    protocol) dictionary=(-dict=fuzz/protocol.dict) ;;
    *) dictionary=(-dict=fuzz/number.dict) ;;
  esac
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzz/$target-fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$target/" "${dictionary[@]}" \
    "$work/$target" >"$work/$target.log" 2>&1 &
  pids[$target]=$!
done

status=0
for target in "${targets[@]}"; do
  if wait "${pids[$target]}"; then
    runs=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$work/$target.log" | grep -oE '[0-9]+$' || echo '?')
    echo "$target: ${seconds}s, $runs inputs, no failure"
  else
    status=1
    echo "$target: FAILED; the log follows, the input is in $findings/$target/" >&2
    tail -n 60 "$work/$target.log" >&2
  fi
done
exit $status
