#!/bin/sh
# SPDX-License-Identifier: MIT
# The arm64 suite, as one test of the native build: cross-builds the
# program and its tests for arm64 into BUILD_DIR and runs them there under
# qemu-user, the package's check included; then compares the program's
# output under qemu with NATIVE_PROGRAM's on a table of inputs. Without the
# tools it says what is missing and exits with 77 (skipped), or with 1 when
# AUFGABEN_ALL_PLATFORMS is set, as in CI.
# Usage: run_suite.sh SOURCE_DIR BUILD_DIR NATIVE_PROGRAM
set -eu
source=$1
build=$2
native=$3

missing=
for tool in aarch64-linux-gnu-g++ qemu-aarch64 readelf; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
[ -f /usr/src/googletest/CMakeLists.txt ] || missing="$missing /usr/src/googletest"
if [ -n "$missing" ]; then
  echo "arm64 tests skipped, missing:$missing"
  echo "(Debian: apt-get install --no-install-recommends g++-aarch64-linux-gnu qemu-user googletest)"
  [ -z "${AUFGABEN_ALL_PLATFORMS:-}" ] || exit 1
  exit 77
fi

cmake -S "$source" -B "$build" --toolchain "$source/cmake/aarch64-linux-gnu.cmake"
cmake --build "$build" -j2
# All tests but the search against every candidate at -2000000..100: under
# qemu that one takes one to three minutes, and the comparison below covers
# its first 100 exercises many times over (the native build runs it).
ctest --test-dir "$build" -j2 --output-on-failure -E 'WideSearch.*minus2000000'

# The same bytes as the native program: whole worksheets, the abort, an
# empty range, and the first megabytes at wide bounds, where the search
# lists the third legs anew with 128-bit products. The program under qemu
# is started as the program tests start it.
emulated=$build/tests/aufgaben-generator-emulated

# Takes a count of bytes, or "all"; passes on that much of its input.
first() {
  if [ "$1" = all ]; then cat; else head -c "$1"; fi
}

failed=0
while read -r limit input; do
  expected=$(printf %b "$input" | "$native" | first "$limit" | cksum)
  got=$(printf %b "$input" | "$emulated" | first "$limit" | cksum)
  if [ "$got" = "$expected" ]; then
    printf "same output on '%s', %s bytes: %s\n" "$input" "$limit" "$got"
  else
    printf "FAIL: the output under qemu differs on '%s', %s bytes\n" "$input" "$limit" >&2
    failed=1
  fi
done <<'INPUTS'
all n
all j0 20\n
all j0 101\n
all j7 3\n
20000000 j-100 100\n
4000000 j-2000000 100\n
4000000 j-2147483648 100\n
INPUTS
exit $failed
