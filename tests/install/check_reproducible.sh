#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the Debian package twice from the last commit: each time in a fresh
# clone in another folder, at another time and in another time zone, with no
# variable set by hand. Fails unless the two packages are the same byte for
# byte and every file in them bears the time of the commit. (The umask is
# left alone: cpack gives the three members of a .deb the mode that its
# umask leaves them.)
# Usage: tests/install/check_reproducible.sh
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/checks.sh"

commit=$(git -C "$root" rev-parse --verify HEAD) || fail "$root is not a git checkout"
work=$(mktemp -d "${TMPDIR:-/tmp}/aufgaben-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Takes a folder and a time zone; clones the commit into the folder, builds
# it there and makes the package as the README says.
make_package() {
  folder=$1
  git clone -q --no-checkout "$root" "$folder/source"
  git -C "$folder/source" checkout -q --detach "$commit"
  (
    export TZ="$2"
    cd "$folder/source"
    cmake -S . -B build -DBUILD_TESTING=OFF >"$folder/log" 2>&1 &&
      cmake --build build -j2 >>"$folder/log" 2>&1 &&
      cd build && cpack -G DEB >>"$folder/log" 2>&1
  ) || fail "building in $folder: $(tail -n 30 "$folder/log")"
  set -- "$folder"/source/build/*.deb
  [ -f "$1" ] || fail "no package in $folder/source/build"
  echo "$1: $(md5sum <"$1" | cut -c1-32)"
}

unset SOURCE_DATE_EPOCH
make_package "$work/first" UTC0
sleep 2
make_package "$work/the-second-folder" JST-9

first=$(ls "$work"/first/source/build/*.deb)
second=$(ls "$work"/the-second-folder/source/build/*.deb)
[ "$(basename "$first")" = "$(basename "$second")" ] || fail "names differ: $first $second"
if ! cmp "$first" "$second"; then
  if command -v diffoscope >/dev/null 2>&1; then
    diffoscope "$first" "$second" || true
  fi
  fail "the two packages differ"
fi
echo "the two packages are the same byte for byte"

stamp=$(TZ=UTC0 date -d "@$(git -C "$root" log -1 --format=%ct "$commit")" '+%Y-%m-%d %H:%M:%S')
dpkg-deb --fsys-tarfile "$first" | TZ=UTC0 tar -tv --full-time | awk -v stamp="$stamp" '
  $4 " " $5 != stamp { print "FAIL: time stamp " $4 " " $5 " of " $6 " is not the commit time " stamp; bad = 1 }
  END { exit bad }' >&2 || exit 1
echo "every file bears the time of the commit, $stamp"
