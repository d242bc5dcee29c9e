#!/bin/sh
# SPDX-License-Identifier: MIT
# Moodle XML from aufgaben-blatt, read by libxml2's xmllint: well formed,
# UTF-8, for the whole list and for a run of sheets, with and without the
# worked solutions; and an export too large for one file, every one of its
# files, each within the default limit of 2,000,000 bytes, as many as the
# refusal without --datei names. Skipped without xmllint (tests/checks.sh).
# Usage: check_xml.sh SOURCE_DIR SHEET_PROGRAM
set -eu
source=$1
sheets=$2
. "$source/tests/checks.sh"

require "Moodle XML checks" libxml2-utils xmllint

for line in '--von -4 --bis 4 --alle' '--von -3 --bis 3 --aufgaben 7 --blatt 2-5 --ohne-loesungen' \
  '--von 15 --bis 50 --aufgaben 3 --blatt 2'; do
  # shellcheck disable=SC2086 # each line is words of a command line
  "$sheets" $line --format moodle | xmllint --noout --encode UTF-8 - ||
    fail "xmllint finds fault with aufgaben-blatt $line --format moodle"
  echo "well formed: aufgaben-blatt $line --format moodle"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for line in '--von -5 --bis 5 --alle' '--von -6 --bis 6 --aufgaben 100 --blatt 3-62 --folge liste'; do
  # shellcheck disable=SC2086 # each line is words of a command line
  files=$("$sheets" $line --format moodle 2>&1 >/dev/null |
    sed -n 's/.* --datei 1 bis --datei \([0-9]*\)\.$/\1/p')
  [ "${files:-0}" -gt 1 ] || fail "aufgaben-blatt $line --format moodle names no files to write one by one"
  file=1
  while [ "$file" -le "$files" ]; do
    # shellcheck disable=SC2086
    "$sheets" $line --format moodle --datei "$file" >"$work/file.xml" ||
      fail "aufgaben-blatt $line --format moodle --datei $file fails"
    xmllint --noout --encode UTF-8 "$work/file.xml" ||
      fail "xmllint finds fault with aufgaben-blatt $line --format moodle --datei $file"
    bytes=$(wc -c <"$work/file.xml")
    [ "$bytes" -le 2000000 ] ||
      fail "aufgaben-blatt $line --format moodle --datei $file has $bytes bytes, over 2,000,000"
    file=$((file + 1))
  done
  echo "well formed, each at most 2,000,000 bytes: the $files files of aufgaben-blatt $line --format moodle"
done
