#!/usr/bin/env bash
# twoport-bench's command line without a display: --help and --version print
# and exit 0, a mistake exits 2, a variant file that cannot be read exits 1
# naming the file and the line; none of them opens a window (without a
# display Qt would abort with status 134).
#   bench-command-line-test.sh PROGRAM VERSION
set -uo pipefail
program=$(realpath "$1") version=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export LC_ALL=C.UTF-8 LANG=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
fail() { echo "FAIL: $*"; status=1; }
# run EXPECTED-STATUS ARGUMENT...: the output in $work/out and $work/err
run() {
  local expected=$1; shift
  "$program" "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  [ "$got" -eq "$expected" ] || fail "twoport-bench $* exited $got, expected $expected; stderr: $(cat "$work/err")"
}
expect_err() { grep -qF -- "$1" "$work/err" || fail "stderr lacks '$1': $(cat "$work/err")"; }

# The help and the mistakes in the user's language: Russian under C, as
# every text of the program.
run 0 --help
head -1 "$work/out" | grep -qx 'Использование: twoport-bench \[OPTION\]\.\.\. \[FILE\]' || fail "--help begins '$(head -1 "$work/out")'"
grep -qx -- '  --version          показать версию и выйти' "$work/out" || fail "--help has no Russian --version line"
grep -qF 'не секрет' "$work/out" || fail "--help does not say a hidden variant's file is no secret"
[ -s "$work/err" ] && fail "--help wrote on stderr: $(cat "$work/err")"
LC_ALL= LANG=en_US.UTF-8 run 0 --help
head -1 "$work/out" | grep -qx 'Usage: twoport-bench \[OPTION\]\.\.\. \[FILE\]' || fail "English --help begins '$(head -1 "$work/out")'"
grep -qx -- '  --version          show the version and exit' "$work/out" || fail "English --help has no --version line"
grep -qF 'no secret' "$work/out" || fail "English --help does not say a hidden variant's file is no secret"
# Cyrillic by its UTF-8 lead bytes, the exercise's name included.
LC_ALL=C grep -q $'[\xd0\xd1]' "$work/out" && fail "English --help has Russian words: $(cat "$work/out")"
grep -qF '“Two-Port Network Study”' "$work/out" || fail "English --help does not name the exercise in English"
run 0 --version
[ "$(cat "$work/out")" = "twoport-bench $version" ] || fail "--version printed '$(cat "$work/out")'"
LC_ALL= LANG=en_US.UTF-8 run 0 --version
[ "$(cat "$work/out")" = "twoport-bench $version" ] || fail "English --version printed '$(cat "$work/out")'"

run 2 --verbose
expect_err "twoport-bench: неизвестный параметр «--verbose» (см. --help)"
run 2 --variant
expect_err "twoport-bench: --variant требует имени файла (см. --help)"
run 2 --variant=
expect_err "twoport-bench: --variant требует имени файла, а не «» (см. --help)"
run 2 a.twoport-variant b.twoport-variant
expect_err "twoport-bench: за раз открывается один файл варианта, а не «a.twoport-variant» и «b.twoport-variant» (см. --help)"
[ -s "$work/out" ] && fail "a mistake wrote on stdout"
LC_ALL= LANG=en_US.UTF-8 run 2 --verbose
expect_err "twoport-bench: unknown option '--verbose' (see --help)"
LC_ALL= LANG=en_US.UTF-8 run 2 --variant
expect_err "twoport-bench: --variant needs a file (see --help)"
LC_ALL= LANG=en_US.UTF-8 run 2 a.twoport-variant b.twoport-variant
expect_err "twoport-bench: one variant file at a time, not 'a.twoport-variant' and 'b.twoport-variant' (see --help)"
[ -s "$work/out" ] && fail "a mistake wrote on stdout"

run 1 --variant "$work/none.twoport-variant"
expect_err "twoport-bench: $work/none.twoport-variant: нет такого файла"
printf 'twoport-variant 1\nstudent = Иванов\nvariant = 3\nR1 = 2x6\n' >"$work/bad.twoport-variant"
run 1 --variant "$work/bad.twoport-variant"
expect_err "twoport-bench: $work/bad.twoport-variant: строка 4: ожидалось значение R1"
# The desktop entry's form: the file alone, and after -- one that begins with '-'.
printf 'twoport-variant 2\n' >"$work/-newer.twoport-variant"
(cd "$work" && run 1 -- -newer.twoport-variant)
expect_err "-newer.twoport-variant: строка 1: файл варианта версии 2"
run 1 "$work/bad.twoport-variant"
expect_err "строка 4"
# In English where the user's language is English.
LANGUAGE=en run 1 "$work/bad.twoport-variant"
expect_err "$work/bad.twoport-variant: line 4: expected a value of R1"

[ $status -eq 0 ] && echo "help, version, mistakes and bad variant files handled without a display"
exit $status
