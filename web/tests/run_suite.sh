#!/bin/sh
# SPDX-License-Identifier: MIT
# The web suite, as one test of the native build: builds the page with
# emscripten into BUILD_DIR and runs its tests there, under node and in
# headless Chromium (and Firefox ESR where it is installed), against the
# native program of the build that runs the suite. Installs the pinned npm
# packages into BUILD_DIR first when they are missing or older than the
# lockfile, so the source folder is only read. Without the tools it says
# what is missing and exits with 77 (skipped), or with 1 when
# AUFGABEN_ALL_PLATFORMS is set, as in CI; there a missing Firefox ESR
# fails it too.
# Usage: run_suite.sh SOURCE_DIR BUILD_DIR NATIVE_PROGRAM
set -eu
source=$1
build=$2
native=$3

missing=
for tool in emcmake node npm chromium; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
  echo "web tests skipped, missing:$missing"
  echo "(Debian: apt-get install --no-install-recommends emscripten chromium npm)"
  [ -z "${AUFGABEN_ALL_PLATFORMS:-}" ] || exit 1
  exit 77
fi

firefox=$(command -v firefox-esr || true)
if [ -z "$firefox" ]; then
  echo "firefox-esr is not installed: the page tests run in Chromium only"
  [ -z "${AUFGABEN_ALL_PLATFORMS:-}" ] || exit 1
fi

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
