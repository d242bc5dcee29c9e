#!/bin/sh
# SPDX-License-Identifier: MIT
# The folders of src/ keep to their rooms: a unit of src/core/ includes only
# headers of the core, and a program's units only their own and the core's.
# Usage: check_folders.sh SOURCE_DIR
src=$1/src
status=0
for file in "$src"/core/*.* "$src"/core/*/*.* "$src"/generator/*.* "$src"/sheets/*.*; do
  case $file in *.md) continue ;; esac
  room=${file#"$src"/}
  room=${room%%/*}
  for header in $(sed -n 's/^#include "\(.*\)"$/\1/p' "$file"); do
    case $header in
    */*) echo "$file includes \"$header\" by a path: headers go by name" && status=1 && continue ;;
    esac
    if [ -f "$src/$room/$header" ] || [ -f "$src/core/$header" ]; then
      continue
    fi
    echo "$file includes \"$header\", which is not in src/$room/ or src/core/"
    status=1
  done
done
[ $status -eq 0 ] && echo "every unit includes only its own folder and the core"
exit $status
