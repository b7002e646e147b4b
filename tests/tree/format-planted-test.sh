#!/usr/bin/env bash
# The format check passes a file as .clang-format writes it and fails one
# with a planted difference, naming it.
set -euo pipefail
check=$1
source_file=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_file" "$work/kept.cc"
"$check" "$work/kept.cc" >/dev/null || { echo "a formatted file was refused"; exit 1; }
{ cat "$source_file"; printf 'int   planted ( ){return 1 ;}\n'; } >"$work/planted.cc"
if out=$("$check" "$work/planted.cc"); then echo "the planted difference passed"; exit 1; fi
grep -qF "not formatted: $work/planted.cc" <<<"$out" || { echo "not named: $out"; exit 1; }
echo "planted difference refused"
