#!/bin/sh
# SPDX-License-Identifier: MIT
# The web suite, as one test of the native build: builds the page with
# emscripten into BUILD_DIR and runs its tests there, under node and in
# headless Chromium (and Firefox ESR where it is installed), against the
# native program of the build that runs the suite. Installs the pinned npm
# packages into BUILD_DIR first when they are missing or older than the
# lockfile, so the source folder is only read. Without the tools it is
# skipped (tests/checks.sh); without Firefox ESR it runs in Chromium only.
# Usage: run_suite.sh SOURCE_DIR BUILD_DIR NATIVE_PROGRAM
set -eu
source=$1
build=$2
native=$3
. "$source/tests/checks.sh"

require "web tests" "emscripten chromium npm" emcmake node npm chromium
firefox=$(command -v firefox-esr || true)
[ -n "$firefox" ] ||
  cannot_check_part "firefox-esr is not installed: the page tests run in Chromium only"

mkdir -p "$build"
if [ ! -f "$build/node_modules/.package-lock.json" ] ||
  ! cmp -s "$source/web/package-lock.json" "$build/package-lock.json"; then
  cp "$source/web/package.json" "$source/web/package-lock.json" "$build/"
  (cd "$build" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi

emcmake cmake -S "$source" -B "$build" -DAUFGABEN_NATIVE_PROGRAM="$native" \
  -DAUFGABEN_CHROMIUM="$(command -v chromium)" -DAUFGABEN_FIREFOX="$firefox"
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure
