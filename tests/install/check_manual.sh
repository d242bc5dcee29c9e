#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks a manual page: plain ASCII, renders without a single groff
# warning, has the sections named, names the project's version, and quotes
# the program's texts as the program writes them. Skipped without groff
# (tests/checks.sh).
# Usage: check_manual.sh PAGE PROGRAM VERSION SECTION...
set -eu
page=$1
program=$2
version=$3
shift 3
. "$(dirname "$0")/../checks.sh"

require "manual page checks" groff-base groff

if LC_ALL=C grep -n '[^[:print:][:space:]]' "$page"; then
  fail "$page is not plain ASCII"
fi

warnings=$(groff -man -ww -Tutf8 "$page" 2>&1 >/dev/null) || fail "groff failed: $warnings"
[ -z "$warnings" ] || fail "groff warns:
$warnings"

grep '^\.TH ' "$page" | grep -qF "\"Aufgaben\\-Generator $version\"" ||
  fail "the .TH line does not name version $version"

# The page as plain text, every run of white space one blank.
text=$(groff -man -Tascii -P-cbou "$page" | tr -s ' \n' '  ')
for section in "$@"; do
  case $text in
  *" $section "*) ;;
  *) fail "no section $section" ;;
  esac
done

# What the page quotes of its program: for aufgaben-blatt every option it
# names in --help, for aufgaben-generator the session shown in the examples
# up to the first pause, the closing lines, the abort message and the
# message of a full disk.
if [ "$(basename "$program" .exe)" = aufgaben-blatt ]; then
  for option in $("$program" --help | grep -o -- '--[a-z-]*' | sort -u); do
    case $text in
    *"$option"*) ;;
    *) fail "the page does not name the option $option" ;;
    esac
  done
  exit 0
fi
session=$(printf 'j-3 3\n' | "$program")
abort=$(printf 'j0 101\n' | "$program" | tail -n 1)
full=$(printf 'n' | "$program" 2>&1 >/dev/full || true)
quoted=$(printf '%s\n' "$session" | sed -n 1,20p
  printf '%s\n' "$session" | tail -n 4
  printf '%s\n' "$abort" "$full")
printf '%s\n' "$quoted" | tr -s ' ' | sed 's/^ //; s/ $//' | while IFS= read -r line; do
  [ -n "$line" ] || continue
  case $text in
  *"$line"*) ;;
  *) fail "the page does not quote the program's line: $line" ;;
  esac
done
