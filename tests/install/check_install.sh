#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix and checks what arrives there:
# exactly the two programs and their manual pages, programs that run, and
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
expected=$(printf '%s\n' ./bin/aufgaben-blatt ./bin/aufgaben-generator \
  ./share/man/de/man1/aufgaben-blatt.1 ./share/man/de/man1/aufgaben-generator.1 \
  ./share/man/man1/aufgaben-blatt.1 ./share/man/man1/aufgaben-generator.1)
[ "$installed" = "$expected" ] || fail "installed files:
$installed"
[ -x "$program" ] || fail "$program is not executable"
[ -x "$prefix/bin/aufgaben-blatt" ] || fail "$prefix/bin/aufgaben-blatt is not executable"
# The English pages and, in the folder of their language, the German ones.
for page in aufgaben-generator.1 aufgaben-blatt.1; do
  for language in '' de/; do
    cmp -s "$prefix/share/man/${language}man1/$page" "$source/doc/${language}$page" ||
      fail "share/man/${language}man1/$page differs from doc/${language}$page"
  done
done
"$prefix/bin/aufgaben-blatt" --von -3 --bis 3 --folge liste | grep -qx 'Nr. 1 (Aufgabe 1)' ||
  fail "aufgaben-blatt writes no sheet"

output=$(printf 'j-2 2\n' | "$program") || fail "program ended with status $?"
printf '%s\n' "$output" | grep -qx 'Es gibt 0 Aufgaben zum Ueben' ||
  fail "no closing count in the output:
$output"

if command -v man >/dev/null 2>&1; then
  # Takes a page and man's options; prints the page man shows from the
  # prefix alone.
  shown() {
    page=$1
    shift
    MANPATH=$prefix/share/man MANWIDTH=80 LC_ALL=C LANG=C LANGUAGE= man -P cat "$@" "$page"
  }
  for page in aufgaben-generator aufgaben-blatt; do
    english=$(shown $page) || fail "man $page"
    printf '%s\n' "$english" | grep -qx 'DESCRIPTION' || fail "man $page shows no DESCRIPTION:
$english"
    german=$(shown $page -L de) || fail "man -L de $page"
    printf '%s\n' "$german" | grep -qx 'BESCHREIBUNG' ||
      fail "man -L de $page shows no BESCHREIBUNG:
$german"
  done
else
  cannot_check_part "man is not installed: the pages are not shown"
fi
