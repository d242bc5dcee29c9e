#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix and checks what arrives there:
# exactly the program and its two manual pages, a program that runs, and
# pages that man shows: the English one by default, the German one for
# `man -L de`. Without man that last check is left out (tests/checks.sh).
# Usage: check_install.sh CMAKE BUILD_DIR SOURCE_DIR
set -eu
cmake=$1
build=$2
source=$3
. "$source/tests/checks.sh"

prefix=$(mktemp -d "${TMPDIR:-/tmp}/aufgaben-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"

program=$prefix/bin/aufgaben-generator
installed=$(cd "$prefix" && find . ! -type d | sort)
expected=$(printf '%s\n' ./bin/aufgaben-generator ./share/man/de/man1/aufgaben-generator.1 \
  ./share/man/man1/aufgaben-generator.1)
[ "$installed" = "$expected" ] || fail "installed files:
$installed"
[ -x "$program" ] || fail "$program is not executable"
# The English page and, in the folder of its language, the German one.
for language in '' de/; do
  cmp -s "$prefix/share/man/${language}man1/aufgaben-generator.1" "$source/doc/${language}aufgaben-generator.1" ||
    fail "share/man/${language}man1/aufgaben-generator.1 differs from doc/${language}aufgaben-generator.1"
done

output=$(printf 'j-2 2\n' | "$program") || fail "program ended with status $?"
printf '%s\n' "$output" | grep -qx 'Es gibt 0 Aufgaben zum Ueben' ||
  fail "no closing count in the output:
$output"

if command -v man >/dev/null 2>&1; then
  # Takes man's options; prints the page man shows from the prefix alone.
  shown() {
    MANPATH=$prefix/share/man MANWIDTH=80 LC_ALL=C LANG=C LANGUAGE= man -P cat "$@" aufgaben-generator
  }
  english=$(shown) || fail "man aufgaben-generator"
  printf '%s\n' "$english" | grep -qx 'DESCRIPTION' || fail "man shows no DESCRIPTION:
$english"
  german=$(shown -L de) || fail "man -L de aufgaben-generator"
  printf '%s\n' "$german" | grep -qx 'BESCHREIBUNG' || fail "man -L de shows no BESCHREIBUNG:
$german"
else
  cannot_check_part "man is not installed: the pages are not shown"
fi
