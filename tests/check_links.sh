#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks every relative link in the project's Markdown files: the file it
# names must be there, and so must the heading a #fragment names (as
# GitHub makes a fragment from a heading: lower case, punctuation dropped,
# blanks as hyphens).
# Usage: check_links.sh SOURCE_DIR
set -eu
source=$1
. "$source/tests/checks.sh"

cd "$source"
failed=0
for page in README.md doc/*.md; do
  dir=$(dirname "$page")
  # Each link target of the page, one a line: ](target)
  for target in $(grep -o '](\([^)# ]*\)\(#[^) ]*\)\?)' "$page" | sed 's/^](//; s/)$//'); do
    case $target in
    http://* | https://* | mailto:*) continue ;;
    esac
    file=${target%%#*}
    fragment=
    case $target in *'#'*) fragment=${target#*#} ;; esac
    [ -n "$file" ] && path=$dir/$file || path=$page
    if [ ! -e "$path" ]; then
      echo "FAIL: $page links to $target: no $path" >&2
      failed=1
      continue
    fi
    [ -n "$fragment" ] || continue
    if ! grep '^#' "$path" | sed 's/^#* *//' | tr 'A-Z' 'a-z' |
      sed 's/[^a-z0-9 _-]//g; s/ /-/g' | grep -qx -- "$fragment"; then
      echo "FAIL: $page links to $target: no heading for #$fragment in $path" >&2
      failed=1
    fi
  done
done
[ "$failed" = 0 ] || exit 1
echo "every relative link resolves"
