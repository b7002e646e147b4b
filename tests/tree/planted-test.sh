#!/usr/bin/env bash
# Each upward include, planted in a small tree, is found and named.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/bench "$tree"/ui/common "$tree"/ui/bench "$tree"/ui/protocol "$tree"/ui/app
echo '#include "bench/bench.h"' >"$tree"/ui/common/fine.h
"$check" --root "$tree" || { echo "a downward include was refused"; exit 1; }
planted=(
  'ui/common/a.cpp|#include "ui/bench/Unit3.h"|ui/common includes ui/bench/Unit3.h'
  'ui/bench/b.cpp|#include "ui/protocol/protocol-book.h"|ui/bench includes ui/protocol/protocol-book.h'
  'ui/protocol/c.h|#include "ui/app/start-up.h"|ui/protocol includes ui/app/start-up.h'
  'bench/d.cc|#include <QString>|bench includes Qt'
  'bench/e.cc|#include "exercise/protocol-file.h"|bench includes exercise/protocol-file.h'
)
for row in "${planted[@]}"; do
  IFS='|' read -r file line said <<<"$row"
  echo "$line" >"$tree/$file"
  if out=$("$check" --root "$tree"); then echo "not refused: $line in $file"; exit 1; fi
  grep -qF "$said" <<<"$out" || { echo "for $file, expected '$said', got: $out"; exit 1; }
  rm "$tree/$file"
done
echo "planted includes: ${#planted[@]} refused"
