#!/usr/bin/env bash
# Fails when clang-tidy, with the checks of .clang-tidy, warns about any of
# the tree's own sources or headers, naming each warning once
# ("bench/bench.cc:12:3: warning: … [check]"). Reads the compile commands
# of a configured and built tree (the dev build by default; built, so that
# the generated moc files exist), and runs one clang-tidy per core.
#   scripts/check-tidy.sh                 the dev build's sources
#   scripts/check-tidy.sh -p DIR          the sources of DIR/compile_commands.json
#   scripts/check-tidy.sh -p DIR REGEX…   only the files that match
#   scripts/check-tidy.sh -p build/asan "$PWD/fuzz/"   the fuzz targets, which
#                                         only the sanitizer build compiles
# Not checked: web/ (emscripten's bindings, in no host build's commands).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/dev
if [ "${1:-}" = -p ]; then
  build=$(cd "$2" && pwd)
  shift 2
fi
tidy_runner=${RUN_CLANG_TIDY:-run-clang-tidy-14}
tidy=${CLANG_TIDY:-clang-tidy-14}
command -v "$tidy_runner" >/dev/null || { echo "check-tidy: $tidy_runner is missing (scripts/install-dependencies.sh)"; exit 2; }
[ -f "$build/compile_commands.json" ] || { echo "check-tidy: no $build/compile_commands.json: configure and build first"; exit 2; }

# The tree's files, and nothing generated under build/ or installed.
tree="^$root/(bench|exercise|diagram|ui|tools|server|tests|benchmarks|fuzz|Project1\.cpp)"
if [ $# -eq 0 ]; then set -- "$tree"; fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
start=$SECONDS
status=0
"$tidy_runner" -clang-tidy-binary "$(command -v "$tidy")" -p "$build" -j "${TIDY_JOBS:-$(nproc)}" -quiet \
  -config="$(cat "$root/.clang-tidy")" -header-filter="$tree/" "$@" >"$out" 2>&1 || status=$?

# Each warning once (a header's is told by every file that includes it),
# paths from the tree's root.
mapfile -t found < <(sed 's/\x1b\[[0-9;]*m//g' "$out" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' |
  sed "s|^$root/||" | sort -u)
if [ ${#found[@]} -gt 0 ]; then
  printf '%s\n' "${found[@]}"
  echo "tidy: ${#found[@]} warnings ($((SECONDS - start)) s)"
  exit 1
fi
if [ $status -ne 0 ]; then
  tail -30 "$out"
  echo "tidy: clang-tidy failed (status $status)"
  exit 1
fi
pattern=$(IFS='|'; echo "$*")
files=$(grep -oE '"file": "[^"]+"' "$build/compile_commands.json" | sed 's/^"file": "//; s/"$//' | sort -u |
  grep -cE "$pattern" || true)
echo "tidy: no warnings in $files files and the tree's headers they include ($((SECONDS - start)) s)"
