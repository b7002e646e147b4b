#!/usr/bin/env bash
# The variant files' MIME type: update-mime-database takes the package's XML
# without a complaint, a file is known by its name and by its first line, and
# the desktop entry opens the same type the program writes.
#   mime-type-test.sh MIME-XML DESKTOP-FILE VARIANT-HEADER
set -euo pipefail
xml=$1 desktop=$2 header=$3
type=$(sed -n 's/.*kVariantMimeType\[\] = "\([^"]*\)".*/\1/p' "$header")
extension=$(sed -n 's/.*kVariantExtension\[\] = "\([^"]*\)".*/\1/p' "$header")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

xmllint --noout "$xml" || fail "$xml is not well-formed XML"
mkdir -p "$work/mime/packages"
cp "$xml" "$work/mime/packages/"
XDG_DATA_DIRS="$work" XDG_DATA_HOME="$work" update-mime-database "$work/mime" >"$work/log" 2>&1 || fail "update-mime-database failed: $(cat "$work/log")"
[ -s "$work/log" ] && fail "update-mime-database said: $(cat "$work/log")"
grep -qxF "50:$type:*$extension" "$work/mime/globs2" || fail "no glob *$extension for $type: $(cat "$work/mime/globs2")"
grep -qF "$type" "$work/mime/magic" || fail "no magic for $type"
grep -qxF "MimeType=$type;" "$desktop" || fail "$desktop has no MimeType=$type;"
grep -qE '^Exec=twoport-bench %f$' "$desktop" || fail "$desktop does not hand the file to twoport-bench"
[ $status -eq 0 ] && echo "$type: glob *$extension, magic, and the desktop entry's MimeType agree"
exit $status
