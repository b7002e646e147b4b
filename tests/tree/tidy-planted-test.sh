#!/usr/bin/env bash
# The tidy check passes a file of the tree as it is and fails the same file
# with a planted fault, naming the file and the check. Both copies are
# compiled as the build compiles the original.
set -euo pipefail
check=$1
build=$2
source_file=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_file" "$work/kept.cc"
# An integer quotient where a real one is wanted: half of 3 is 1 here.
{ cat "$source_file"; printf 'double PlantedHalf(int count) { return count / 2; }\n'; } >"$work/planted.cc"
python3 - "$build/compile_commands.json" "$source_file" "$work" <<'PY'
import json, sys
commands, source, work = sys.argv[1:]
entry = next(e for e in json.load(open(commands)) if e["file"] == source)
out = []
for name in ("kept.cc", "planted.cc"):
    copy = dict(entry, file=f"{work}/{name}")
    copy["command"] = entry["command"].replace(source, copy["file"])
    out.append(copy)
json.dump(out, open(f"{work}/compile_commands.json", "w"))
PY
"$check" -p "$work" "$work/kept.cc" >"$work/kept.out" || { cat "$work/kept.out"; echo "a file of the tree was refused"; exit 1; }
if "$check" -p "$work" "$work/planted.cc" >"$work/planted.out"; then cat "$work/planted.out"; echo "the planted fault passed"; exit 1; fi
grep -qE "^$work/planted.cc:[0-9]+:[0-9]+: warning: .*\[bugprone-integer-division\]" "$work/planted.out" ||
  { cat "$work/planted.out"; echo "not named"; exit 1; }
echo "planted fault refused"
