#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix and checks what arrives there:
# exactly the program and its manual page, a program that runs, and a page
# that man shows.
# Usage: check_install.sh CMAKE BUILD_DIR MANUAL_SOURCE
set -eu
cmake=$1
build=$2
source_page=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$(mktemp -d "${TMPDIR:-/tmp}/aufgaben-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"

program=$prefix/bin/aufgaben-generator
page=$prefix/share/man/man1/aufgaben-generator.1
installed=$(cd "$prefix" && find . ! -type d | sort)
expected=$(printf '%s\n' ./bin/aufgaben-generator ./share/man/man1/aufgaben-generator.1)
[ "$installed" = "$expected" ] || fail "installed files:
$installed"
[ -x "$program" ] || fail "$program is not executable"
cmp -s "$page" "$source_page" || fail "$page differs from $source_page"

output=$(printf 'j-2 2\n' | "$program") || fail "program ended with status $?"
printf '%s\n' "$output" | grep -qx 'Es gibt 0 Aufgaben zum Ueben' ||
  fail "no closing count in the output:
$output"

if command -v man >/dev/null 2>&1; then
  shown=$(MANWIDTH=80 man -P cat -l "$page") || fail "man -l $page"
  printf '%s\n' "$shown" | grep -q 'BESCHREIBUNG' || fail "man -l shows no BESCHREIBUNG:
$shown"
else
  echo "man is not installed: the page is not shown"
fi
