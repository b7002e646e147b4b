#!/usr/bin/env bash
# The manual page renders without a warning and carries every option --help
# lists: help2man drops or misreads a line it cannot parse, and this shows it.
#   manual-test.sh PROGRAM PAGE
set -euo pipefail
program=$1 page=$2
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
expect_line '^NAME$'
expect_line "^ +$name - [a-z]"
expect_line '^SYNOPSIS$'
expect_line "^ +$name \\[OPTION\\]\\.\\.\\."
expect_line '^ +Exit status: '

mapfile -t options < <(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u)
[ ${#options[@]} -gt 0 ] || { echo "$program --help names no option"; exit 1; }
for option in "${options[@]}"; do
  grep -qE -- "(^|[^a-z0-9-])${option}([^a-z0-9-]|$)" "$rendered" || { echo "$option is in --help but not in the page"; status=1; }
done
[ $status -eq 0 ] && echo "the page renders and names all ${#options[@]} options of --help"
exit $status
