#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints sheets of aufgaben-blatt as a teacher does, from a browser to A4:
# Chromium turns the HTML into a PDF, and poppler's pdftotext reads it
# page by page. Each sheet must begin on a page of its own, no task and no
# solution may be split across pages, and the keys begin on pages of
# their own, after all the sheets. Skipped without the tools
# (tests/checks.sh).
# Usage: check_print.sh SOURCE_DIR SHEET_PROGRAM CHROMIUM
set -eu
source=$1
sheets=$2
chromium=$3
. "$source/tests/checks.sh"

require "print checks" "chromium poppler-utils" "$chromium" pdftotext pdfinfo

work=$(mktemp -d "${TMPDIR:-/tmp}/aufgaben-print.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Two sheets of twelve tasks, then their keys.
"$sheets" --von -4 --bis 4 --aufgaben 12 --blatt 1-2 --format html >"$work/blatt.html"
"$chromium" --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/profile" \
  --no-pdf-header-footer --print-to-pdf="$work/blatt.pdf" "file://$work/blatt.html" \
  >"$work/chromium.log" 2>&1 || fail "Chromium printed no PDF: $(cat "$work/chromium.log")"

pdfinfo "$work/blatt.pdf" | grep -q '^Page size: *59[45].* x 84[12].* pts (A4)' ||
  fail "not A4: $(pdfinfo "$work/blatt.pdf" | grep 'Page size')"
pages=$(pdfinfo "$work/blatt.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" -ge 4 ] || fail "only $pages pages for two sheets and two keys"

# Each page as text, one file a page; then what each page begins with and
# holds.
page=1
while [ "$page" -le "$pages" ]; do
  pdftotext -layout -f "$page" -l "$page" "$work/blatt.pdf" "$work/page-$page.txt"
  page=$((page + 1))
done
seen_key=no
tasks=0
solutions=0
page=1
while [ "$page" -le "$pages" ]; do
  text=$work/page-$page.txt
  first=$(grep -m 1 '[^[:space:]]' "$text" | sed 's/^ *//')
  # A task's heading and what is given in it stand on one page.
  headings=$(grep -c 'Aufgabe [0-9]* (Nr\. [0-9.]* von ' "$text" || true)
  givens=$(grep -c 'A(-\{0,1\}[0-9]* | .*), B(.*), n = [0-9]*' "$text" || true)
  [ "$headings" = "$givens" ] || fail "page $page: $headings task headings, $givens tasks given"
  tasks=$((tasks + headings))
  # A solution's heading, its points and its distances stand on one page.
  entries=$(grep -c 'Nr\. [0-9.]* (Aufgabe [0-9]*)' "$text" || true)
  distances=$(grep -c 'Abstand von A und B: [0-9]*, Abstand benachbarter Teilpunkte' "$text" || true)
  [ "$entries" = "$distances" ] || fail "page $page: $entries solutions, $distances with distances"
  solutions=$((solutions + entries))
  case $first in
  'Teilpunkte einer Strecke im Raum')
    [ "$seen_key" = no ] || fail "page $page: a sheet after the keys"
    ;;
  'Lösungen zu Blatt '*)
    seen_key=yes
    [ "$headings" = 0 ] || fail "page $page: tasks on a page of the key"
    ;;
  *)
    # A page that goes on with a sheet or a key.
    grep -q 'Lösungen zu Blatt\|Teilpunkte einer Strecke im Raum' "$text" &&
      fail "page $page: a sheet or a key begins in the middle of the page"
    ;;
  esac
  page=$((page + 1))
done
# A task's box, room to work included, is at least 40 mm (113 pt) high,
# and its heading stands 8 pt below its top: a heading lower than the
# page's bottom margin (14 mm, 40 pt) less 105 pt is a box cut by the page
# break.
pdftotext -bbox "$work/blatt.pdf" - | awk '
  /<page / { page++; match($0, /height="[0-9.]+"/); bottom = substr($0, RSTART + 8, RLENGTH - 9) - 40 }
  />Aufgabe<\/word>/ {
    match($0, /yMin="[0-9.]+"/)
    top = substr($0, RSTART + 6, RLENGTH - 7)
    if (top + 105 > bottom + 2) { print "FAIL: page " page ": a task at " top " pt is cut off"; bad = 1 }
  }
  END { exit bad }' >&2 || exit 1
[ "$tasks" = 24 ] || fail "$tasks tasks printed, not 24"
[ "$solutions" = 24 ] || fail "$solutions solutions printed, not 24"
[ "$seen_key" = yes ] || fail "no key printed"
echo "two sheets and their keys on $pages pages of A4, nothing split"
