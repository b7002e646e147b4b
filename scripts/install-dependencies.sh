#!/usr/bin/env bash
# Installs what building and testing twoport-bench needs on Debian 12, and
# generates the Russian locale the comma-separator tests use. Safe to run
# again: it installs only what is missing.
set -euo pipefail

packages=(
  cmake g++ make pkgconf
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6network6 qt6-svg-dev libqt6svg6 libgl1-mesa-dev
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  fonts-wine fonts-dejavu-core
  xvfb xauth x11-utils xdotool imagemagick
  python3-gi gir1.2-atspi-2.0 at-spi2-core dbus-x11 orca speech-dispatcher
  desktop-file-utils appstream
  poppler-utils
  libmpfr-dev libgmp-dev
  libutf8proc-dev
  ngspice
  clang libclang-rt-14-dev clang-format-14 clang-tidy-14
  valgrind locales
  dpkg-dev help2man man-db lintian
  emscripten node-acorn
  chromium chromium-driver python3-selenium
  g++-aarch64-linux-gnu qemu-user-static file
  libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev sqlite3 libpq-dev libsodium-dev libssl-dev libzip-dev
  postgresql-15 util-linux
)

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
# npm fetches axe-core for the page's browser test; a Node.js from elsewhere
# may bring its own npm, which Debian's package would clash with.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_if_needed apt-get update -qq
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  echo "generating the ru_RU.UTF-8 locale"
  sudo_if_needed sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | sudo_if_needed tee -a /etc/locale.gen >/dev/null
  sudo_if_needed locale-gen >/dev/null
fi
