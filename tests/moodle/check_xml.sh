#!/bin/sh
# SPDX-License-Identifier: MIT
# Moodle XML from aufgaben-blatt, read by libxml2's xmllint: well formed,
# UTF-8, for the whole list and for a run of sheets, with and without the
# worked solutions. Skipped without xmllint (tests/checks.sh).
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
