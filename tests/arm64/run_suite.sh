#!/bin/sh
# SPDX-License-Identifier: MIT
# The arm64 suite, as one test of the native build: cross-builds the
# program and its tests for arm64 into BUILD_DIR and runs them there under
# qemu-user, the package's check included; then compares the program's
# output under qemu with NATIVE_PROGRAM's on a table of inputs, and
# aufgaben-blatt's with NATIVE_SHEET_PROGRAM's. Without the
# tools it is skipped (tests/checks.sh).
# Usage: run_suite.sh SOURCE_DIR BUILD_DIR NATIVE_PROGRAM NATIVE_SHEET_PROGRAM
set -eu
source=$1
build=$2
native=$3
native_sheets=$4
. "$source/tests/checks.sh"

require "arm64 tests" "g++-aarch64-linux-gnu qemu-user googletest" \
  aarch64-linux-gnu-g++ qemu-aarch64 readelf /usr/src/googletest/CMakeLists.txt

# The package holds the web page, built once for every system beside the
# native program.
cmake -S "$source" -B "$build" --toolchain "$source/cmake/aarch64-linux-gnu.cmake" \
  -DAUFGABEN_WEB_BUILD="$(dirname "$native")/web"
cmake --build "$build" -j2
# All tests but the search against every candidate at -2000000..100: under
# qemu that one takes one to three minutes, and the comparison below covers
# its first 100 exercises many times over (the native build runs it); and
# but the draws to practise with at -1000..100, which prepare the index
# there twice (in the program and in the test) in most of a minute, long
# enough to slow the progress test beside it past its time, while the
# comparison below draws at -100..100.
ctest --test-dir "$build" -j2 --output-on-failure \
  -E 'WideSearch.*minus2000000|PracticeProgram.DrawsAtTheWidestBounds'

# The same bytes as the native program: whole worksheets, the abort, an
# empty range, and the first megabytes at wide bounds, where the search
# lists the third legs anew with 128-bit products. The program under qemu
# is started as the program tests start it.
emulated=$build/tests/aufgaben-generator-emulated

# Takes a count of bytes, or "all"; passes on that much of its input.
first() {
  if [ "$1" = all ]; then cat; else head -c "$1"; fi
}

work=$(mktemp -d "${TMPDIR:-/tmp}/aufgaben-arm64.XXXXXX")
trap 'rm -rf "$work"' EXIT
while read -r limit input; do
  printf %b "$input" | "$native" | first "$limit" >"$work/native"
  printf %b "$input" | "$emulated" | first "$limit" >"$work/emulated"
  same_output "'$input', $limit bytes, under qemu" "$work/native" "$work/emulated"
done <<'INPUTS'
all n
all j0 20\n
all j0 101\n
all j7 3\n
20000000 j-100 100\n
4000000 j-2000000 100\n
4000000 j-2147483648 100\n
INPUTS

# aufgaben-blatt under qemu, as the program tests start it.
sheets=$build/tests/aufgaben-blatt-emulated
sheet_command_lines | while read -r line; do
  # shellcheck disable=SC2086 # each line is words of a command line
  "$native_sheets" $line >"$work/native"
  # shellcheck disable=SC2086
  "$sheets" $line >"$work/emulated"
  same_output "aufgaben-blatt $line, under qemu" "$work/native" "$work/emulated"
done
