#!/usr/bin/env bash
# Makes the Debian package of a build folder in a temporary folder, installs
# nothing, and checks what dpkg-deb finds in it: the files where the desktop
# and man look for them, nothing outside /usr, and the control fields.
#   package-contents-test.sh CPACK BUILD-FOLDER VERSION
set -euo pipefail
cpack=$1 build=$2 version=$3

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! command -v dpkg-shlibdeps >/dev/null; then
  echo "dpkg-shlibdeps is not installed (package dpkg-dev): the package would depend on no library"
  exit 1
fi
"$cpack" -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
debs=("$out"/twoport-bench_"$version"_*.deb)
[ -f "${debs[0]}" ] || { echo "cpack wrote no twoport-bench_${version}_*.deb:"; ls "$out"; exit 1; }
deb=${debs[0]}

status=0
fail() { echo "$*"; status=1; }

# Mode and path of every entry, as tar lists them.
contents=$(dpkg-deb -c "$deb" | awk '{ print $1, $6 }')
expect_file() {
  local mode=$1 path=$2
  grep -qxF -- "$mode ./usr/$path" <<<"$contents" || fail "no $mode ./usr/$path in the package"
}
expect_file -rwxr-xr-x bin/twoport-bench
expect_file -rwxr-xr-x bin/twoport-readings
expect_file -rw-r--r-- "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/twoport-bench/libtwoport-class-client.so"
expect_file -rw-r--r-- share/applications/org.twoportbench.TwoportBench.desktop
expect_file -rw-r--r-- share/metainfo/org.twoportbench.TwoportBench.metainfo.xml
expect_file -rw-r--r-- share/icons/hicolor/scalable/apps/twoport-bench.svg
expect_file -rw-r--r-- share/icons/hicolor/32x32/apps/twoport-bench.png
expect_file -rw-r--r-- share/icons/hicolor/64x64/apps/twoport-bench.png
expect_file -rw-r--r-- share/man/man1/twoport-readings.1.gz
expect_file -rw-r--r-- share/man/man1/twoport-bench.1.gz
expect_file -rw-r--r-- share/man/ru/man1/twoport-readings.1.gz
expect_file -rw-r--r-- share/man/ru/man1/twoport-bench.1.gz
expect_file -rw-r--r-- share/mime/packages/org.twoportbench.TwoportBench.xml
expect_file -rw-r--r-- share/doc/twoport-bench/copyright
expect_file -rw-r--r-- share/doc/twoport-bench/changelog.gz
stray=$(awk '$2 != "./" && ($2 !~ /^\.\/usr\// || $2 ~ /^\.\/usr\/local\//) { print $2 }' <<<"$contents")
[ -z "$stray" ] || fail "outside /usr or under /usr/local: $stray"

# The pages are gzipped as Debian keeps them and are the help2man pages: the
# English ones under man1, the Russian ones under ru/man1.
for program in twoport-readings twoport-bench; do
  for folder in man1 ru/man1; do
    grep -q " ./usr/share/man/$folder/$program.1.gz\$" <<<"$contents" || continue
    page=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/man/$folder/$program.1.gz" | gzip -dc) \
      || fail "the man page $folder/$program.1.gz in the package is not a gzip file"
    title=${program^^}
    grep -q "^\.TH $title \"1\" " <<<"$page" || fail "the man page $folder/$program.1.gz has no .TH $title 1 line"
    if [ "$folder" = man1 ]; then heading='^\.SH NAME$' usage='^Usage|^\.SH SYNOPSIS$'; else heading='^\.SH ИМЯ$' usage='^\.SH ОБЗОР$'; fi
    grep -qE "$heading" <<<"$page" && grep -qE "$usage" <<<"$page" \
      || fail "the man page $folder/$program.1.gz is not in its language"
  done
done

# The changelog's latest entry is the package's version, and the copyright
# file is in the machine-readable format.
if grep -q ' ./usr/share/doc/twoport-bench/changelog.gz$' <<<"$contents"; then
  first=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/twoport-bench/changelog.gz | gzip -dc | head -n 1)
  [ "$first" = "twoport-bench ($version) unstable; urgency=medium" ] || fail "the changelog begins '$first'"
fi
if grep -q ' ./usr/share/doc/twoport-bench/copyright$' <<<"$contents"; then
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/twoport-bench/copyright | head -n 1 \
    | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "the copyright file is not in the machine-readable format"
fi

expect_field() {
  local name=$1 pattern=$2 value
  value=$(dpkg-deb -f "$deb" "$name")
  grep -qE -- "$pattern" <<<"$value" || fail "$name is '$value', expected to match '$pattern'"
}
expect_field Package '^twoport-bench$'
expect_field Version "^${version//./\\.}\$"
expect_field Architecture "^$(dpkg --print-architecture)\$"
expect_field Maintainer '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$'
expect_field Section '^(education|science)$'
expect_field Description '^[a-z].+'
# Found by dpkg-shlibdeps: the Qt libraries and the C library, with versions.
expect_field Depends '(^|, )libqt6widgets6 \(>= 6'
expect_field Depends '(^|, )libqt6svg6 \(>= 6'
# The class client's module, opened at a sign-in, brings Qt Network.
expect_field Depends '(^|, )libqt6network6 \(>= 6'
expect_field Depends '(^|, )libc6 \(>= '
# Named by the package: Qt's own texts in the user's language.
expect_field Depends '(^|, )qt6-translations-l10n(,|$)'
expect_field Recommends '(^|, )fonts-wine(,|$)'

[ $status -eq 0 ] && echo "$(basename "$deb"): $(wc -l <<<"$contents") entries, fields and paths as expected"
exit $status
