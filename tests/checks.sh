# SPDX-License-Identifier: MIT
# What the check scripts and the suites share, sourced by each of them: how
# they fail, the one rule for a check that cannot run here, finding the
# tools they need, and comparing two outputs.
#
# The rule: a check that cannot run here (a tool is missing) is skipped,
# with status 77, which CTest counts as skipped; where every check must run
# (AUFGABEN_ALL_PLATFORMS set, as .ci/run does) it fails instead.

# Takes a text; says it as a failure and ends the script with status 1.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Takes a text that says what cannot be checked here; says it, and ends the
# script with status 1 where every check must run. Else the script goes
# on without that check.
cannot_check_part() {
  echo "$*"
  [ -z "${AUFGABEN_ALL_PLATFORMS:-}" ] || exit 1
}

# Takes a text that says what cannot be checked here; says it and ends the
# script: skipped (77), or failed where every check must run.
cannot_check() {
  cannot_check_part "$@"
  exit 77
}

# Takes what the checks are called, the Debian packages that bring what
# they need, and the commands (or absolute paths) they need; ends the
# script as cannot_check does if any is missing.
require() {
  checks=$1 packages=$2
  shift 2
  missing=
  for tool in "$@"; do
    case $tool in
    /*) [ -e "$tool" ] || missing="$missing $tool" ;;
    *) command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool" ;;
    esac
  done
  [ -z "$missing" ] ||
    cannot_check "$checks skipped, missing:$missing
(Debian: apt-get install --no-install-recommends $packages)"
}

# Takes a label and two files, what a program wrote here and what the same
# program wrote elsewhere; passes when they hold the same bytes, and fails
# when they differ or the first is empty (two outputs of nothing prove
# nothing).
same_output() {
  [ -s "$2" ] || fail "$1: no output to compare with"
  cmp -s "$2" "$3" || fail "$1: the outputs differ ($(wc -c <"$2") and $(wc -c <"$3") bytes)"
  echo "$1: the same $(wc -c <"$2") bytes"
}

# Prints the command lines of aufgaben-blatt whose output the suites of the
# other systems compare with the native program's, one a line: a sheet in
# each form, a run of sheets, the whole list, sheets far into the list of
# wide bounds, groups of the mixed order with a filter, a filter in the
# list's order, and exercises to practise with (the largest start and
# draws, and a run at -100..100).
sheet_command_lines() {
  cat <<'LINES'
--von -5 --bis 5
--von -3 --bis 3 --aufgaben 7 --blatt 2-4 --format html
--von -4 --bis 4 --alle --format moodle
--von -3 --bis 3 --alle --ohne-loesungen
--von -10 --bis 10 --aufgaben 100 --blatt 4400-4410 --folge gemischt --format html
--von 15 --bis 50 --aufgaben 3 --blatt 2 --format moodle
--von -10 --bis 10 --teile 3-4 --blatt 999-1000 --gruppen --format html
--von -8 --bis 8 --aufgaben 12 --blatt 5-6 --teile 2,4 --folge liste
--von -6 --bis 6 --teile 2,4 --ueben 9223372036854775807 --ziehung 9223372036854775790-9223372036854775807
--von -100 --bis 100 --ueben 77 --ziehung 1-20
LINES
}
