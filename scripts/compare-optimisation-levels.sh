#!/usr/bin/env bash
# Builds the label table with GCC and Clang at -O0 and -O2 and checks that
# every build prints the same label texts for the same pseudo-random events.
# Any difference is a bug: the readings may not depend on the optimiser.
# Usage: scripts/compare-optimisation-levels.sh [states, default 5000] [seed, default 1]
set -euo pipefail
cd "$(dirname "$0")/.."

states=${1:-5000}
seed=${2:-1}
root=build/compare
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# name, preset to start from, compiler, build type (Debug: -O0, RelWithDebInfo: -O2).
# The compiler is named: the default preset takes whichever the system has.
builds=("gcc-O0 debug g++ Debug" "gcc-O2 default g++ RelWithDebInfo" "clang-O0 clang-debug clang++ Debug"
        "clang-O2 clang clang++ RelWithDebInfo")

for build in "${builds[@]}"; do
  read -r name preset compiler type <<<"$build"
  cmake --preset "$preset" -B "$root/$name" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE="$type" \
    -DTWOPORT_BUILD_FUZZERS=ON -DTWOPORT_BUILD_UI=OFF -DTWOPORT_DEVELOPER=OFF >/dev/null
  cmake --build "$root/$name" --target twoport-label-table --parallel "$(nproc)" >/dev/null
  "$root/$name/fuzz/twoport-label-table" "$states" "$seed" >"$out/$name.tsv"
done

reference=gcc-O0
lines=$(wc -l <"$out/$reference.tsv")
readings=$(awk -F'\t' '$12 == "readings"' "$out/$reference.tsv" | wc -l)
if [ "$lines" -ne "$states" ]; then
  echo "the $reference label table has $lines lines, expected $states" >&2
  exit 1
fi
status=0
for build in "${builds[@]}"; do
  read -r name _ <<<"$build"
  if ! diff -u "$out/$reference.tsv" "$out/$name.tsv" >"$out/$name.diff"; then
    status=1
    echo "$name differs from $reference:" >&2
    head -n 40 "$out/$name.diff" >&2
  fi
done
if [ $status -eq 0 ]; then
  echo "$states events ($readings with five readings, the rest an error), identical in: ${builds[*]%% *}"
fi
exit $status
