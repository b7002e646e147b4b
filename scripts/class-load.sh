#!/usr/bin/env bash
# The class server under a lab's load: a class of STUDENTS made in a
# temporary folder, served on loopback, and as many simulated students, each
# spreading RECALCULATIONS recalculations of a hidden variant and ROWS rows
# over SECONDS (build/dev/benchmarks/class_load). Prints the latency
# percentiles, the failures and the server's peak memory; fails on a failed
# request. A measurement, not a timed test: the bound on p99 is read, not
# asserted.
#   scripts/class-load.sh [BUILD-FOLDER] [STUDENTS RECALCULATIONS ROWS SECONDS]
#   scripts/class-load.sh build/dev 300 500 20 60     # the full load
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
students=${2:-300} recalculations=${3:-500} rows=${4:-20} seconds=${5:-60}
program=$build/server/twoport-class
load=$build/benchmarks/class_load
work=$(mktemp -d)
server=
clean_up() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap clean_up EXIT
for i in $(seq 1 "$students"); do printf 'Студент %03d\tЭТ-21\n' "$i"; done >"$work/names.txt"
echo "load-test-password" >"$work/password"
"$program" init "$work/class" --names "$work/names.txt" --hidden --password-file "$work/password" >/dev/null
"$program" handout "$work/class" >/dev/null
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$program" serve "$work/class" --listen "127.0.0.1:$port" --threads $((students + 16)) 2>"$work/log" &
server=$!
for _ in $(seq 1 100); do
  curl -sf "http://127.0.0.1:$port/healthz" >/dev/null 2>&1 && break
  sleep 0.1
done
echo "class load: $students students x $recalculations recalculations + $rows rows over $seconds s"
"$load" --port "$port" --handout "$work/class/handout.csv" --recalculations "$recalculations" --rows "$rows" \
  --seconds "$seconds" --pid "$server"
