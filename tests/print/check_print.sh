#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints sheets of aufgaben-blatt as a teacher does, from a browser to A4
# with the browser's default settings, its own head and foot included:
# Chromium (and Firefox ESR where it is installed) turns the HTML into a
# PDF, and poppler's pdftotext reads it back page by page. Every page must
# name its sheet or key and "Seite p von q", with p counting up to q, and
# carry the Kennung of its sheet (as the text form writes it); no page may
# show the browser's date, title, address or counter; the sheets come
# first, then the keys; each task's heading and given points stand on one
# page, and each task's box is as high as its lines to work on (a line for
# the step, each point and the distance, or down to half of them where
# that saves a lone task a page of its own) and ends above the page's foot;
# the name line stands on a sheet's first page alone. With --duplex every
# sheet and key begins on an odd page. (The boxes' geometry in the browser
# itself, over many bounds, is checked by web/tests/layout_test.mjs.)
# Skipped without the tools (tests/checks.sh).
# Usage: check_print.sh SOURCE_DIR SHEET_PROGRAM CHROMIUM [FIREFOX]
set -eu
source=$1
sheets=$2
chromium=$3
firefox=${4:-}
. "$source/tests/checks.sh"

require "print checks" "chromium poppler-utils" "$chromium" pdftotext pdfinfo

work=$(mktemp -d "${TMPDIR:-/tmp}/aufgaben-print.XXXXXX")
firefox_pid=
trap '[ -z "$firefox_pid" ] || kill "$firefox_pid" 2>/dev/null; rm -rf "$work"' EXIT

# Takes an HTML file and the PDF to write; prints it with Chromium, as its
# print dialog does by default (with its head and foot).
print_chromium() {
  "$chromium" --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$work/chromium-profile" \
    --print-to-pdf="$2" "file://$1" >"$work/chromium.log" 2>&1 ||
    fail "Chromium printed no PDF: $(cat "$work/chromium.log")"
}

# Takes an HTML file and the PDF to write; prints it with Firefox ESR,
# headless, with its default head and foot: a page of our own opens the
# sheet in a frame and prints the frame, silently to a file; the PDF is
# taken once poppler reads it whole.
print_firefox() {
  profile=$work/firefox-profile
  rm -rf "$profile" "$2"
  mkdir -p "$profile"
  cat >"$profile/user.js" <<PREFS
user_pref("print.always_print_silent", true);
user_pref("print_printer", "Mozilla Save to PDF");
user_pref("print.printer_Mozilla_Save_to_PDF.print_to_file", true);
user_pref("print.printer_Mozilla_Save_to_PDF.print_to_filename", "$2");
user_pref("print.show_print_progress", false);
user_pref("security.fileuri.strict_origin_policy", false);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
PREFS
  cat >"$work/frame.html" <<FRAME
<!DOCTYPE html>
<iframe id="sheet" src="$(basename "$1")"></iframe>
<script>
const sheet = document.getElementById('sheet');
sheet.addEventListener('load', () => sheet.contentWindow.print());
</script>
FRAME
  "$firefox" --headless --no-remote --profile "$profile" "file://$work/frame.html" \
    >"$work/firefox.log" 2>&1 &
  firefox_pid=$!
  tries=0
  until [ -s "$2" ] && pdfinfo "$2" >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -le 120 ] || fail "Firefox printed no PDF: $(cat "$work/firefox.log")"
    sleep 1
  done
  # The file is whole once its size stays.
  size=0
  while [ "$(wc -c <"$2")" != "$size" ]; do
    size=$(wc -c <"$2")
    sleep 1
  done
  kill "$firefox_pid" 2>/dev/null || true
  wait "$firefox_pid" 2>/dev/null || true
  firefox_pid=
}

# Takes a PDF, the document's title, the options that make its sheets but
# --blatt, the sheets and keys in their order ("sheet1 key1") and "duplex"
# or not; checks every page as the head of this file says. Chromium also
# puts the title into the PDF, as the name it proposes to save it under;
# Firefox's silent print does not.
check_pages() {
  pdf=$1 title=$2 options=$3 order=$4 duplex=$5
  what=$(basename "$pdf")
  case $what in *chromium*) titled=yes ;; *) titled=no ;; esac
  pdfinfo "$pdf" | grep -q '^Page size: *59[456].* x 84[12].* pts (A4)' ||
    fail "$what: not A4: $(pdfinfo "$pdf" | grep 'Page size')"
  [ "$titled" = no ] || pdfinfo "$pdf" | grep -q "^Title: *$title\$" ||
    fail "$what: titled $(pdfinfo "$pdf" | grep '^Title')"
  pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
  # The head of each page, as "sheet|key p q", and the sheets and keys in
  # the order they begin.
  begun=
  blanks=0
  expected_next=1
  page=1
  while [ "$page" -le "$pages" ]; do
    text=$work/page.txt
    pdftotext -layout -f "$page" -l "$page" "$pdf" "$text"
    # No browser's own head or foot: the document's title, an address
    # ("file:///", which Firefox writes with the ligature "ﬁ"),
    # a date or a counter such as "1/4" or "1 of 4".
    ! grep -q "$title\|le:///\|[0-9][0-9]*/[0-9][0-9]*/[0-9][0-9]\|^ *[0-9][0-9]* *\(/\|of\) *[0-9][0-9]* *\$" \
      "$text" || fail "$what page $page: the browser's head or foot: $(grep -m 1 "$title\|le:///\|/" "$text")"
    first=$(grep -m 1 '[^[:space:]]' "$text" | sed 's/^ *//; s/  */ /g')
    case $first in
    'Diese Seite bleibt leer.')
      [ "$duplex" = duplex ] || fail "$what page $page: a blank page without --duplex"
      blanks=$((blanks + 1))
      [ "$(grep -c '[^[:space:]]' "$text")" = 1 ] || fail "$what page $page: more on a blank page"
      page=$((page + 1))
      continue
      ;;
    'Blatt '*' Seite '*|'Lösungen zu Blatt '*' Seite '*) ;;
    *) fail "$what page $page: no head, but: $first" ;;
    esac
    sheet=$(echo "$first" | sed 's/^.*Blatt \([0-9.]*\) Seite .*$/\1/')
    kind=sheet
    case $first in 'Lösungen'*) kind=key ;; esac
    p=$(echo "$first" | sed 's/^.* Seite \([0-9]*\) von [0-9]*$/\1/')
    q=$(echo "$first" | sed 's/^.* Seite [0-9]* von \([0-9]*\)$/\1/')
    [ "$p" = "$expected_next" ] || fail "$what page $page: Seite $p where $expected_next was next"
    if [ "$p" = 1 ]; then
      begun="$begun $kind$sheet"
      [ "$duplex" != duplex ] || [ $((page % 2)) = 1 ] ||
        fail "$what page $page: $kind $sheet begins on an even page"
    fi
    expected_next=$((p + 1))
    [ "$p" != "$q" ] || expected_next=1
    # shellcheck disable=SC2086
    kennung=$("$sheets" $options --blatt "$sheet" --ohne-loesungen | sed -n 's/^Kennung: //p')
    grep -q "^ *Kennung: $kennung *\$" "$text" ||
      fail "$what page $page: not the Kennung $kennung of sheet $sheet"
    names=$(grep -c 'Name:.*Klasse:.*Datum:' "$text" || true)
    [ "$names" = "$([ "$kind$p" = sheet1 ] && echo 1 || echo 0)" ] ||
      fail "$what page $page: the name line $names times on page $p of $kind $sheet"
    # A task's heading and what is given in it stand on one page.
    headings=$(grep -o 'Aufgabe [0-9]*  *[0-9]* Punkte' "$text" | wc -l)
    givens=$(grep -o 'A(-\{0,1\}[0-9]* | [-0-9 |]*), B([-0-9 |]*), n = [0-9]*' "$text" | wc -l)
    [ "$headings" = "$givens" ] || fail "$what page $page: $headings task headings, $givens given"
    [ "$kind" = sheet ] || [ "$headings" = 0 ] || fail "$what page $page: tasks in a key"
    # A solution's heading, its step and its distances stand on one page.
    entries=$(grep -c '^ *Nr\. [0-9.]* (Aufgabe [0-9]*)' "$text" || true)
    steps=$(grep -c 'Schritt (B − A)/n = (' "$text" || true)
    lengths=$(grep -c 'Länge der Strecke AB: [0-9]*, Abstand benachbarter Teilpunkte: [0-9]*' \
      "$text" || true)
    [ "$entries" = "$steps" ] && [ "$entries" = "$lengths" ] ||
      fail "$what page $page: $entries solutions, $steps steps, $lengths distances"
    page=$((page + 1))
  done
  [ "$expected_next" = 1 ] || fail "$what: the last page is not the last of its sheet or key"
  [ "$begun" = " $order" ] || fail "$what: sheets and keys in the order$begun, not $order"
  # Each task's box: from its heading down, 18.53 mm and 6.5 mm a line to
  # work on: one for the step, each point between A and B and the
  # distance, n + 1, or down to half of them; the next box of its column
  # begins there, and the last ends above the page's foot. In points of
  # 1/72 inch, with 1 pt to spare.
  # A page's words come in no fixed order of the columns: each heading is
  # matched with the "n = 3" just below it in its column.
  pdftotext -bbox "$pdf" - | awk -v what="$what" '
    function number(name) {
      match($0, name "=\"[0-9.]+\"")
      return substr($0, RSTART + length(name) + 2, RLENGTH - length(name) - 3) + 0
    }
    function word() { sub(/<\/word>.*/, ""); sub(/.*>/, ""); return $0 }
    function fault(text) { print "FAIL: " what " page " page ": " text; bad = 1 }
    function height(lines) { return (18.53 + 6.5 * lines) * mm }
    # Takes n and the gap from a heading to the next; returns the lines of
    # the box whose height it is, or 0.
    function linesOf(n, gap,   lines) {
      for (lines = int((n + 2) / 2); lines <= n + 1; lines++)
        if (gap >= height(lines) - 1 && gap <= height(lines) + 1) return lines
      return 0
    }
    # Checks the boxes of the page read so far.
    function check_page(   i, j, k, n, above, gap) {
      for (i = 1; i <= headings; i++) {
        hn[i] = 0
        for (j = 1; j <= parts; j++)
          if ((px[j] < middle) == (hx[i] < middle) && py[j] > hy[i] && py[j] - hy[i] < 25) hn[i] = pv[j]
      }
      for (i = 1; i <= headings; i++) {
        n = hn[i]
        if (n == 0) { fault("a task without its n"); continue }
        if (foot > 0 && hy[i] + height(int((n + 2) / 2)) - 3 * mm > foot + 1) fault("a box ends below the foot")
        # The box above it in its column ends where it begins.
        above = 0
        for (k = 1; k <= headings; k++)
          if ((hx[k] < middle) == (hx[i] < middle) && hy[k] < hy[i] && (above == 0 || hy[k] > hy[above])) above = k
        if (above == 0) continue
        gap = hy[i] - hy[above]
        if (linesOf(hn[above], gap) == 0)
          fault(sprintf("a box of %.1f pt for n = %d, not %.1f or less", gap, hn[above], height(hn[above] + 1)))
        grown[hn[above]] = 1
      }
    }
    BEGIN { mm = 72 / 25.4 }
    /<page / {
      check_page(); page++; headings = 0; parts = 0; foot = 0; state = ""
      middle = number("width") / 2
    }
    /<word / {
      y = number("yMin"); x = number("xMin"); w = word()
      if (w == "Kennung:") foot = y
      if (w == "Aufgabe") { headings++; hx[headings] = x; hy[headings] = y }
      if (w == "n") { state = "n"; nx = x; ny = y; next }
      if (state == "n" && w == "=") { state = "value"; next }
      if (state == "value" && w ~ /^[0-9]+$/) { parts++; px[parts] = nx; py[parts] = ny; pv[parts] = w + 0 }
      state = ""
    }
    END {
      check_page()
      for (i in grown) sizes++
      if (sizes < 2) { print "FAIL: " what ": boxes of fewer than two sizes of n"; bad = 1 }
      exit bad
    }' >&2 || exit 1
  echo "$what: $pages pages of A4 ($blanks blank), each labelled, no browser head or foot, nothing split"
}

# Takes a PDF; checks that the browser printed its own head and foot on a
# page that leaves room for them: the checks above would see them.
check_probe() {
  pdftotext "$1" - | grep -q 'le:///' || fail "$(basename "$1"): no browser head or foot on the probe"
}

# A page with the browser's margins, to show that its head and foot are on.
printf '<!DOCTYPE html>\n<title>Probe</title>\n<p>Probe</p>\n' >"$work/probe.html"
# A class set: three sheets of ten, then their keys, printed double-sided
# (sheets of one page and of two); and two sheets of fourteen, one-sided.
"$sheets" --aufgaben 10 --blatt 1-3 --folge gemischt --duplex --format html >"$work/duplex.html"
"$sheets" --von -4 --bis 4 --aufgaben 14 --blatt 1-2 --folge gemischt --format html \
  >"$work/blatt.html"
total=$("$sheets" --von -4 --bis 4 --alle --ohne-loesungen | grep -c '^Nr\. ')
print_chromium "$work/probe.html" "$work/probe-chromium.pdf"
check_probe "$work/probe-chromium.pdf"
print_chromium "$work/duplex.html" "$work/duplex-chromium.pdf"
check_pages "$work/duplex-chromium.pdf" "Blätter 1 bis 3 von 490" "--aufgaben 10 --folge gemischt" \
  "sheet1 sheet2 sheet3 key1 key2 key3" duplex
print_chromium "$work/blatt.html" "$work/blatt-chromium.pdf"
check_pages "$work/blatt-chromium.pdf" "Blätter 1 bis 2 von $(((total + 13) / 14))" \
  "--von -4 --bis 4 --aufgaben 14 --folge gemischt" "sheet1 sheet2 key1 key2" simplex

if [ -n "$firefox" ] && command -v "$firefox" >/dev/null 2>&1; then
  print_firefox "$work/probe.html" "$work/probe-firefox.pdf"
  check_probe "$work/probe-firefox.pdf"
  print_firefox "$work/duplex.html" "$work/duplex-firefox.pdf"
  check_pages "$work/duplex-firefox.pdf" "Blätter 1 bis 3 von 490" "--aufgaben 10 --folge gemischt" \
    "sheet1 sheet2 sheet3 key1 key2 key3" duplex
else
  cannot_check_part "Firefox ESR not found: its print not checked"
fi
