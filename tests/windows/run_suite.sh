#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows suite, as one test of the native build: cross-builds the
# program and its tests with MinGW-w64 into BUILD_DIR and runs them there
# under wine, the ZIP's check included; then compares aufgaben-blatt under
# wine with NATIVE_SHEET_PROGRAM, line breaks as CR LF. Without the tools
# it is skipped (tests/checks.sh).
# Usage: run_suite.sh SOURCE_DIR BUILD_DIR NATIVE_SHEET_PROGRAM
set -eu
source=$1
build=$2
native_sheets=$3
. "$source/tests/checks.sh"

require "Windows tests" "g++-mingw-w64-x86-64-posix googletest wine64 wine emscripten" \
  x86_64-w64-mingw32-g++-posix wine wineserver emcmake /usr/src/googletest/CMakeLists.txt

# A wine prefix of its own, outside the source tree (about 700 MB, made once
# in about 10 s). No X display is needed, and wine's debug output stays off.
WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/aufgaben-generator/wine}
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
unset DISPLAY
mkdir -p "$WINEPREFIX"
work=$(mktemp -d "${TMPDIR:-/tmp}/aufgaben-windows.XXXXXX")
cleanup='rm -rf "$work"'
trap "$cleanup" EXIT

# One wineserver for every wine call (a program then starts in about 0.2 s,
# not 1.5 s), ended with this script if this script started it. The first
# wine call has all three streams redirected: the background services it
# starts inherit them, and a pipe from ctest among them would keep ctest
# waiting until the server ends.
if wineserver -p 2>/dev/null; then
  cleanup="$cleanup; wineserver -k 2>/dev/null || true"
  trap "$cleanup" EXIT
fi
wine wineboot --init </dev/null >/dev/null 2>&1

# The ZIP holds the web page, built once for every system beside the
# native program.
cmake -S "$source" -B "$build" --toolchain "$source/cmake/mingw-w64.cmake" \
  -DAUFGABEN_WEB_BUILD="$(dirname "$native_sheets")/web"
cmake --build "$build" -j2
ctest --test-dir "$build" -j2 --output-on-failure

# Outputs of this system under the program, as wine hands them on: a full
# disk (/dev/full), a file that may grow no further (ulimit -f, in blocks
# of 1 KiB in bash, SIGXFSZ ignored) and a reader that goes away after
# 1000 bytes. The first two must be reported, with status 1 and the
# worksheet's start in the file; the third is quiet, with status 0.
program=$build/aufgaben-generator.exe
worksheet() {
  printf 'j0 20\n' | wine "$program"
}
failed=0
# Takes a row's name, its status and standard error as they must be (a
# pattern), and the status it had; says how the row went.
check() {
  row=$1 expected_status=$2 expected_errors=$3 status=$4
  # A line on standard error ends in CR LF, as every line the program writes.
  [ -z "$expected_errors" ] || expected_errors="$expected_errors$(printf '\r')"
  errors=$(cat "$work/errors")
  # shellcheck disable=SC2254 # the expected text is a pattern
  case $errors in
  $expected_errors) matched=yes ;;
  *) matched=no ;;
  esac
  if [ "$status" != "$expected_status" ] || [ "$matched" = no ]; then
    printf 'FAIL: %s: status %s, standard error: %s\n' "$row" "$status" "$errors" >&2
    failed=1
  else
    printf '%s: status %s, standard error: %s\n' "$row" "$status" "${errors:-(nothing)}"
  fi
}
status=0
worksheet >/dev/full 2>"$work/errors" || status=$?
check /dev/full 1 'aufgaben-generator: Schreibfehler: kein Platz mehr auf dem Datentraeger' $status
status=0
bash -c 'ulimit -f 1000; trap "" XFSZ; printf "j0 20\n" | exec wine "$1" >"$2" 2>"$3"' \
  sh "$program" "$work/blatt.txt" "$work/errors" || status=$?
# Wine gives the failed write of a file at its limit as one C runtime
# error or another, depending on what came before it.
check 'a file at its size limit' 1 'aufgaben-generator: Schreibfehler: *' $status
worksheet 2>/dev/null | head -c 1024000 | cmp -s - "$work/blatt.txt" ||
  { echo "FAIL: the file at its size limit is not the worksheet's first 1024000 bytes" >&2; failed=1; }
status=$({ worksheet 2>"$work/errors"; echo $? >"$work/status"; } | head -c 1000 >/dev/null
  cat "$work/status")
check 'a reader that goes away' 0 '' "$status"
[ "$failed" = 0 ] || exit 1

# aufgaben-blatt writes the native bytes, with each line break as CR LF.
sheet_command_lines | while read -r line; do
  # shellcheck disable=SC2086 # each line is words of a command line
  "$native_sheets" $line | sed 's/$/\r/' >"$work/native"
  # shellcheck disable=SC2086
  wine "$build/aufgaben-blatt.exe" $line >"$work/windows"
  same_output "aufgaben-blatt $line, under wine" "$work/native" "$work/windows"
done
