#!/usr/bin/env bash
# Fails when a C++ file differs from .clang-format's form, naming the files
# and the first lines that differ. With file arguments, checks those; else
# every C++ file git tracks. To reformat: clang-format -i FILE…
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
command -v "$format" >/dev/null || format=clang-format
if [ $# -gt 0 ]; then files=("$@"); else mapfile -t files < <(git ls-files '*.h' '*.cc' '*.cpp'); fi
bad=0
for file in "${files[@]}"; do
  if ! diff -u --label "$file" --label "$file (formatted)" "$file" <("$format" --style=file:.clang-format "$file") >/tmp/format-diff.$$ 2>&1; then
    echo "not formatted: $file"
    head -20 /tmp/format-diff.$$
    bad=1
  fi
done
rm -f /tmp/format-diff.$$
if [ $bad -ne 0 ]; then exit 1; fi
echo "format: ${#files[@]} files as .clang-format writes them"
