#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows suite, as one test of the native build: cross-builds the
# program and its tests with MinGW-w64 into BUILD_DIR and runs them there
# under wine, the ZIP's check included. Without the tools it says what is
# missing and exits with 77 (skipped), or with 1 when
# AUFGABEN_ALL_PLATFORMS is set, as in CI.
# Usage: run_suite.sh SOURCE_DIR BUILD_DIR
set -eu
source=$1
build=$2

missing=
for tool in x86_64-w64-mingw32-g++-posix wine wineserver; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
[ -f /usr/src/googletest/CMakeLists.txt ] || missing="$missing /usr/src/googletest"
if [ -n "$missing" ]; then
  echo "Windows tests skipped, missing:$missing"
  echo "(Debian: apt-get install --no-install-recommends g++-mingw-w64-x86-64-posix googletest wine64 wine)"
  [ -z "${AUFGABEN_ALL_PLATFORMS:-}" ] || exit 1
  exit 77
fi

# A wine prefix of its own, outside the source tree (about 700 MB, made once
# in about 10 s). No X display is needed, and wine's debug output stays off.
WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/aufgaben-generator/wine}
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
unset DISPLAY
mkdir -p "$WINEPREFIX"

# One wineserver for every wine call (a program then starts in about 0.2 s,
# not 1.5 s), ended with this script if this script started it. The first
# wine call has all three streams redirected: the background services it
# starts inherit them, and a pipe from ctest among them would keep ctest
# waiting until the server ends.
if wineserver -p 2>/dev/null; then
  trap 'wineserver -k 2>/dev/null || true' EXIT
fi
wine wineboot --init </dev/null >/dev/null 2>&1

cmake -S "$source" -B "$build" --toolchain "$source/cmake/mingw-w64.cmake"
cmake --build "$build" -j2
ctest --test-dir "$build" -j2 --output-on-failure
