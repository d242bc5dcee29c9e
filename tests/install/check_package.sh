#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the Debian package with cpack in a temporary folder and checks its
# name, metadata and contents, and that the packed program runs. Exits with
# 77 (skipped) when dpkg-deb is missing.
# Usage: check_package.sh CPACK BUILD_DIR VERSION MANUAL_SOURCE
set -eu
cpack=$1
build=$2
version=$3
source_page=$4

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "dpkg-deb is not installed"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/aufgaben-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack -G DEB: $(cat "$work/cpack.log")"

deb=$work/out/aufgaben-generator_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb; made: $(ls "$work/out")"

field() {
  dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = aufgaben-generator ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
field Maintainer | grep -q '^[^<]* <[^@>]*@[^>]*>$' || fail "Maintainer: $(field Maintainer)"
field Depends | grep -q 'libc6' || fail "Depends: $(field Depends)"
[ "$(field Description | wc -l)" -gt 1 ] || fail "Description: $(field Description)"

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
expected=$(printf '%s\n' ./usr/bin/aufgaben-generator ./usr/share/man/man1/aufgaben-generator.1.gz)
[ "$files" = "$expected" ] || fail "packed files:
$files"

dpkg-deb -x "$deb" "$work/root"
gzip -dc "$work/root/usr/share/man/man1/aufgaben-generator.1.gz" | cmp -s - "$source_page" ||
  fail "the packed manual page differs from $source_page"
output=$(printf 'j-2 2\n' | "$work/root/usr/bin/aufgaben-generator") ||
  fail "packed program ended with status $?"
printf '%s\n' "$output" | grep -qx 'Es gibt 0 Aufgaben zum Ueben' ||
  fail "no closing count in the output:
$output"
