#!/usr/bin/env bash
# The manual page renders without a warning and carries every option --help
# lists: help2man drops or misreads a line it cannot parse, and this shows it.
# The English page by default; "ru" for the Russian one, with its headings.
#   manual-test.sh PROGRAM PAGE [ru]
set -euo pipefail
program=$1 page=$2 language=${3:-en}
name=$(basename "$program")
export LC_ALL=C.UTF-8 MANWIDTH=200

rendered=$(mktemp) warnings=$(mktemp)
trap 'rm -f "$rendered" "$warnings"' EXIT
# No hyphenation and no justification, so an option is never split.
man --warnings --nh --nj -l "$page" >"$rendered" 2>"$warnings"
if [ -s "$warnings" ]; then
  echo "man -l $page warned:"; cat "$warnings"; exit 1
fi

status=0
expect_line() {
  grep -qE -- "$1" "$rendered" || { echo "no line matching '$1' in the rendered page"; status=1; }
}
if [ "$language" = ru ]; then
  expect_line '^ИМЯ$'
  # The first byte of a Cyrillic letter in UTF-8, matched byte by byte.
  LC_ALL=C grep -qE -- "^ +$name - "$'[\xd0\xd1]' "$rendered" || { echo "the page's name line is not Russian"; status=1; }
  expect_line '^ОБЗОР$'
  expect_line "^ +$name \\[OPTION\\]\\.\\.\\."
  expect_line '^ +Код возврата: '
  # Russian throughout: the English help's first words are not in it.
  grep -qE -- '(Usage|Exit status):' "$rendered" && { echo "the Russian page holds English help"; status=1; }
else
  expect_line '^NAME$'
  expect_line "^ +$name - [a-z]"
  expect_line '^SYNOPSIS$'
  expect_line "^ +$name \\[OPTION\\]\\.\\.\\."
  expect_line '^ +Exit status: '
  grep -qE -- '(Использование|Код возврата)' "$rendered" && { echo "the English page holds Russian help"; status=1; }
fi

mapfile -t options < <(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u)
[ ${#options[@]} -gt 0 ] || { echo "$program --help names no option"; exit 1; }
for option in "${options[@]}"; do
  grep -qE -- "(^|[^a-z0-9-])${option}([^a-z0-9-]|$)" "$rendered" || { echo "$option is in --help but not in the page"; status=1; }
done
[ $status -eq 0 ] && echo "the page renders and names all ${#options[@]} options of --help"
exit $status
