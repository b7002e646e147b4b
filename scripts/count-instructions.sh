#!/usr/bin/env bash
# Instructions of one dispatch under callgrind: (Ir at N=10100 - Ir at N=100) / 10000.
# Usage: scripts/count-instructions.sh [path/to/dispatch_count] [reverse]
set -euo pipefail
tool=${1:-build/dev/benchmarks/dispatch_count}
shift || true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
total() {
  local count=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$work/out.$count" "$tool" "$count" "$@" >/dev/null 2>"$work/log.$count"
  grep -E '^summary:' "$work/out.$count" | awk '{print $2}'
}
low=$(total 100 "$@")
high=$(total 10100 "$@")
echo "instructions per dispatch: $(( (high - low) / 10000 ))"
