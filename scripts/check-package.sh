#!/usr/bin/env bash
# Makes the Debian package from a build folder, installs it with apt, checks
# what a lab machine gets and removes the package again, also when a check
# fails. The default folder is the one the test suite ran on, so the package
# holds the programs that passed it.
#   scripts/check-package.sh [BUILD-FOLDER]      (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
package=twoport-bench
build=${1:-build/dev}

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ! -f "$build/CPackConfig.cmake" ]; then
  echo "$build is not a configured build folder: run cmake --preset dev first" >&2
  exit 2
fi
build=$(cd "$build" && pwd)
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
  echo "$package is installed already, and this check would remove it: apt-get remove $package first" >&2
  exit 2
fi

cmake --build "$build" -j "$(nproc)"
out=$(mktemp -d)
chmod a+rx "$out"  # apt reads the file as its own user
installed=false
clean_up() {
  if $installed; then
    echo "removing $package"
    sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$package" >/dev/null
  fi
  rm -rf "$out"
}
trap clean_up EXIT
trap 'exit 130' INT TERM

echo "making the package from $build"
cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
# Debian's own checks of the package: an error or a warning fails the check.
if command -v lintian >/dev/null; then
  lintian_out=$(lintian --tag-display-limit 0 "$out"/"$package"_*.deb 2>&1 | grep -v 'running with root privileges' || true)
  if grep -qE '^[EW]: ' <<<"$lintian_out"; then
    echo "FAILED: lintian finds errors or warnings in the package:"
    sed 's/^/  /' <<<"$lintian_out"
    exit 1
  fi
  echo "ok: lintian finds no error or warning in the package"
else
  echo "lintian is not installed (scripts/install-dependencies.sh installs it)" >&2
  exit 2
fi
installed=true
(cd "$out" && sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./"$package"_*.deb) \
  >"$out/apt.log" 2>&1 || { cat "$out/apt.log"; exit 1; }
echo "installed $(dpkg-query -W -f='${Package} ${Version}' "$package")"

failures=0
# Prints what the check printed only when it fails.
check() {
  local what=$1 output
  shift
  if output=$("$@" 2>&1); then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    [ -z "$output" ] || sed 's/^/  /' <<<"$output"
    failures=$((failures + 1))
  fi
}

export LC_ALL=C.UTF-8
table=$(/usr/bin/twoport-readings --table) || true
first_rows() {
  [ "$(head -n 2 <<<"$table")" = "direct off load=closed short=open c0=off: U1=0 I1=0 U2=0 I2=0 P=0
direct on load=closed short=open c0=off: U1=100 I1=1.21 U2=35.86 I2=0.36 P=83.71" ] \
    || { echo "the table begins:"; head -n 2 <<<"$table"; return 1; }
}
check "/usr/bin/twoport-readings --table gives the first rows of the worked table" first_rows
check "and the same 14 rows as $build/tools/twoport-readings" \
  diff <(printf '%s\n' "$table") <("$build/tools/twoport-readings" --table)

libraries_found() {
  ! ldd "$1" | grep 'not found'
}
check "every library of /usr/bin/twoport-bench is installed" libraries_found /usr/bin/twoport-bench
# The class client's module, which the program opens at a sign-in from ../lib/<multiarch>/twoport-bench.
module=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/twoport-bench/libtwoport-class-client.so
check "every library of $module is installed" libraries_found "$module"
check "and it gives the transport's maker" grep -qw twoport_make_class_transport <(nm -D --defined-only "$module")
# A window that opens stays until it is closed: timeout ends it (status 124).
window_stays() {
  local status=0
  xvfb-run -a timeout 3 /usr/bin/twoport-bench || status=$?
  [ $status -eq 124 ] || { echo "twoport-bench ended with status $status"; return 1; }
}
check "/usr/bin/twoport-bench opens its window on an X display" window_stays

desktop=/usr/share/applications/org.twoportbench.TwoportBench.desktop
check "$desktop passes desktop-file-validate" desktop-file-validate "$desktop"
check "the AppStream file passes appstreamcli validate" \
  appstreamcli validate --no-net /usr/share/metainfo/org.twoportbench.TwoportBench.metainfo.xml
for icon in scalable/apps/twoport-bench.svg 32x32/apps/twoport-bench.png 64x64/apps/twoport-bench.png; do
  check "the icon /usr/share/icons/hicolor/$icon" test -s "/usr/share/icons/hicolor/$icon"
done

page=/usr/share/man/man1/twoport-readings.1.gz
check "man finds $page" test "$(man -w twoport-readings)" = "$page"
renders() {
  man twoport-readings | grep -q -- '--table'
}
check "man twoport-readings renders the page with --table in it" renders
check "man finds /usr/share/man/man1/twoport-bench.1.gz" \
  test "$(man -w twoport-bench)" = /usr/share/man/man1/twoport-bench.1.gz
bench_page_renders() {
  man twoport-bench | grep -q -- '--variant'
}
check "man twoport-bench renders the page with --variant in it" bench_page_renders
check "twoport-bench --version answers without a display" \
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/twoport-bench --version
check "the MIME type of variant files is installed" \
  test -s /usr/share/mime/packages/org.twoportbench.TwoportBench.xml
class_server_serves() {
  # A class of one, served from the installed program on loopback.
  local work port
  work=$(mktemp -d)
  printf 'Иванов Иван\tЭТ-21\n' >"$work/names.txt"
  echo "package-check-password" >"$work/password"
  /usr/bin/twoport-class init "$work/class" --names "$work/names.txt" --password-file "$work/password" >/dev/null &&
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])') &&
    { /usr/bin/twoport-class serve "$work/class" --listen "127.0.0.1:$port" 2>/dev/null & } &&
    for _ in $(seq 1 50); do curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && break; sleep 0.1; done
  local status=$?
  curl -sf "http://127.0.0.1:$port/healthz" >/dev/null || status=1
  kill %% 2>/dev/null; wait 2>/dev/null
  rm -rf "$work"
  return $status
}
check "/usr/bin/twoport-class makes a class and serves it (/healthz)" class_server_serves
check "man finds /usr/share/man/man1/twoport-class.1.gz" \
  test "$(man -w twoport-class)" = /usr/share/man/man1/twoport-class.1.gz

installed=false
sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$package" >/dev/null
check "apt-get remove $package takes /usr/bin/twoport-readings away" test ! -e /usr/bin/twoport-readings

if [ $failures -gt 0 ]; then
  echo "$failures checks of the installed package failed"
  exit 1
fi
echo "the package installs, works and removes cleanly"
