#!/usr/bin/env bash
# The model, the number rules, twoport-readings and their tests built for
# 64-bit ARM (long double is IEEE quad there, so the readings come from the
# software 80-bit type) and run under qemu-user; then the program's texts
# compared byte for byte with those of an x86 build.
# Usage: scripts/cross-test-arm64.sh [X86-BUILD-FOLDER]   (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
x86=${1:-build/dev}
build=build/arm64
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
sysroot=/usr/aarch64-linux-gnu
toolchain=$PWD/cmake/aarch64-linux-gnu.cmake

# GoogleTest from Debian's sources, built with the cross compiler.
gtest=$build/googletest
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PWD/$gtest/install" >/dev/null
  cmake --build "$gtest/build" -j "$jobs" >/dev/null
  cmake --install "$gtest/build" >/dev/null
fi

# utf8proc of arm64, linked statically: Debian's package fetched into the
# build folder with apt lists of that architecture of its own, unpacked,
# not installed.
utf8proc=$build/utf8proc
if [ ! -f "$utf8proc/usr/lib/aarch64-linux-gnu/libutf8proc.a" ]; then
  mkdir -p "$utf8proc/apt/lists/partial" "$utf8proc/apt/cache/archives/partial"
  apt_arm64=(apt-get -q -o APT::Architecture=arm64 -o APT::Architectures=arm64
    -o Dir::State::Lists="$PWD/$utf8proc/apt/lists" -o Dir::Cache="$PWD/$utf8proc/apt/cache")
  "${apt_arm64[@]}" update >/dev/null
  (cd "$utf8proc" && "${apt_arm64[@]}" download libutf8proc-dev:arm64 >/dev/null 2>&1)
  dpkg-deb -x "$utf8proc"/libutf8proc-dev_*_arm64.deb "$utf8proc"
fi

cmake -S . -B "$build/project" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra" -DGTest_DIR="$PWD/$gtest/install/lib/cmake/GTest" \
  -DUTF8PROC_INCLUDE_DIR="$PWD/$utf8proc/usr/include" \
  -DUTF8PROC_LIBRARY="$PWD/$utf8proc/usr/lib/aarch64-linux-gnu/libutf8proc.a" \
  -DTWOPORT_BUILD_UI=OFF -DTWOPORT_BUILD_MANUAL=OFF -DTWOPORT_MODEL_TESTS=ON >/dev/null
cmake --build "$build/project" -j "$jobs"
file "$build/project/tools/twoport-readings" | grep -q 'ARM aarch64' || { echo "not an arm64 program" >&2; exit 1; }
(cd "$build/project" && ctest -j "$jobs" --output-on-failure --timeout 300)

# The same texts as on x86: the worked tables, random benches in every
# state through the variant sheets, and single states with their faults.
run_arm64() { qemu-aarch64-static -L "$sysroot" "$build/project/tools/twoport-readings" "$@"; }
compare() {
  local name=$1
  shift
  "$x86/tools/twoport-readings" "$@" >"$build/$name.x86" 2>&1 || true
  run_arm64 "$@" >"$build/$name.arm64" 2>&1 || true
  if ! cmp -s "$build/$name.x86" "$build/$name.arm64"; then
    echo "arm64 and x86 differ: twoport-readings $*" >&2
    diff "$build/$name.x86" "$build/$name.arm64" | head -20 >&2
    exit 1
  fi
  echo "same on arm64 and x86: twoport-readings $* ($(wc -l <"$build/$name.x86") lines)"
}
compare table --table
compare table-json --table --format json --separator ,
compare variants --variants 10000 --seed 2024 --format csv
# The readings of the protocol's tests; its derived tables are computed in
# long double, wider on arm64, and differ in the last digits of a double.
for state in "--load --u1 100" "--c0 --short --load --u1 180" "--r1 30 --c1 80 --u1 100" "--l1 0,001 --r 1E-15 --load --u1 1"; do
  # shellcheck disable=SC2086
  compare "state-$(echo "$state" | tr -c 'a-z0-9' _)" $state --format csv
done
compare reverse --r1=-26 --reverse --load --u1 100 --format csv
# The phasors too, to their last bit: computed in the same 80-bit type,
# written with as many digits as the processor's long double needs.
for state in "--load --u1 100" "--reverse --u1 100" "--reverse --load --short --c0 --u1 37 --rn 7" "--c0 --u1 180"; do
  name=$build/phasors-$(echo "$state" | tr -c 'a-z0-9' _)
  # shellcheck disable=SC2086
  "$x86/tools/twoport-readings" $state --phasors --format csv >"$name.x86"
  # shellcheck disable=SC2086
  run_arm64 $state --phasors --format csv >"$name.arm64"
  scripts/same-phasors.py "$name.x86" "$name.arm64" || { echo "arm64's phasors differ: twoport-readings $state" >&2; exit 1; }
  echo "the same phasors on arm64 and x86: twoport-readings $state"
done
compare overflow --r1 1E400 --load --u1 100
