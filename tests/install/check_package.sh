#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the Debian package with cpack in a temporary folder and checks its
# name, metadata and contents, its time stamps, its menu entries, and that
# the packed programs run; with the check no-build-path also that the
# programs hold no path of this build, with hardened that hardening-check
# passes them, with depends that Depends names the library packages they
# need. Skipped
# without dpkg-deb, and without hardening-check it passes without that
# check (tests/checks.sh). For a cross build, DEB_HOST_ARCH is the
# package's architecture and AUFGABEN_EMULATOR the command that runs its
# program.
# Usage: check_package.sh CPACK BUILD_DIR VERSION SOURCE_DIR [no-build-path] [hardened] [depends]
set -eu
cpack=$1
build=$2
version=$3
source=$4
shift 4

. "$source/tests/checks.sh"

require "package checks" "dpkg emscripten" dpkg-deb emcmake

work=$(mktemp -d "${TMPDIR:-/tmp}/aufgaben-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A time stamp given from outside is the time of every file in the package.
epoch=1700000000
SOURCE_DATE_EPOCH=$epoch "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" \
  >"$work/cpack.log" 2>&1 || fail "cpack -G DEB: $(cat "$work/cpack.log")"

deb=$work/out/aufgaben-generator_${version}_${DEB_HOST_ARCH:-$(dpkg --print-architecture)}.deb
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

doc=./usr/share/doc/aufgaben-generator
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
expected=$(printf '%s\n' ./usr/bin/aufgaben-blatt ./usr/bin/aufgaben-generator \
  ./usr/share/applications/aufgaben-generator-terminal.desktop \
  ./usr/share/applications/aufgaben-generator.desktop \
  ./usr/share/aufgaben-generator/aufgaben-generator.html "$doc/changelog.gz" "$doc/copyright" \
  ./usr/share/icons/hicolor/scalable/apps/aufgaben-generator.svg \
  ./usr/share/lintian/overrides/aufgaben-generator \
  ./usr/share/man/de/man1/aufgaben-blatt.1.gz ./usr/share/man/de/man1/aufgaben-generator.1.gz \
  ./usr/share/man/man1/aufgaben-blatt.1.gz ./usr/share/man/man1/aufgaben-generator.1.gz)
[ "$files" = "$expected" ] || fail "packed files:
$files"

stamp=$(TZ=UTC0 date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
for part in --fsys-tarfile --ctrl-tarfile; do
  dpkg-deb "$part" "$deb" | TZ=UTC0 tar -tv --full-time | awk -v stamp="$stamp" '
    $4 " " $5 != stamp { print "FAIL: time stamp " $4 " " $5 " of " $6 " is not " stamp; bad = 1 }
    END { exit bad }' >&2 || exit 1
done
stamp=$(TZ=UTC0 date -d "@$epoch" '+%b %e %H:%M %Y')
TZ=UTC0 ar tv "$deb" | grep -vF "$stamp" >&2 && fail "time stamps in the ar archive are not $stamp"

root=$work/root
dpkg-deb -x "$deb" "$root"
for page in aufgaben-generator.1 aufgaben-blatt.1; do
  for language in '' de/; do
    gzip -dc "$root/usr/share/man/${language}man1/$page.gz" | cmp -s - "$source/doc/${language}$page" ||
      fail "the packed ${language}man1/$page.gz differs from doc/${language}$page"
  done
done

# The menu entries: valid, each naming what the package holds.
applications=$root/usr/share/applications
grep -qx 'Exec=xdg-open /usr/share/aufgaben-generator/aufgaben-generator.html' \
  "$applications/aufgaben-generator.desktop" || fail "the page's menu entry opens something else"
grep -qx 'Exec=aufgaben-generator' "$applications/aufgaben-generator-terminal.desktop" ||
  fail "the terminal's menu entry starts something else"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$applications"/*.desktop || fail "desktop-file-validate"
else
  cannot_check_part "desktop-file-validate (desktop-file-utils) is not installed: menu entries not checked"
fi
# The page is whole and holds the program.
page=$root/usr/share/aufgaben-generator/aufgaben-generator.html
head -n 1 "$page" | grep -qx '<!DOCTYPE html>' && tail -n 1 "$page" | grep -qx '</html>' ||
  fail "the packed page is not a whole HTML page"
gzip -dc "$root/$doc/changelog.gz" | cmp -s - "$source/doc/changelog" ||
  fail "the packed changelog differs from doc/changelog"
gzip -dc "$root/$doc/changelog.gz" | head -n 1 | grep -qF "aufgaben-generator ($version) " ||
  fail "the latest changelog entry is not for version $version"
cmp -s "$root/usr/share/lintian/overrides/aufgaben-generator" "$source/cmake/debian/lintian-overrides" ||
  fail "the packed lintian overrides differ from cmake/debian/lintian-overrides"

# The copyright file is machine-readable and carries LICENSE's copyright line
# and, indented, its text.
copyright=$root/$doc/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright: no Format line"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$source/LICENSE")" "$copyright" ||
  fail "copyright: no Copyright line as in LICENSE"
sed -n '/^License: MIT$/h; /^License: MIT$/!H; ${x; p}' "$copyright" | sed '1d; s/^ //; s/^\.$//' >"$work/licence"
sed 1,4d "$source/LICENSE" | cmp -s - "$work/licence" || fail "copyright: the licence text differs from LICENSE"

program=$root/usr/bin/aufgaben-generator
output=$(printf 'j-2 2\n' | ${AUFGABEN_EMULATOR:-} "$program") ||
  fail "packed program ended with status $?"
printf '%s\n' "$output" | grep -qx 'Es gibt 0 Aufgaben zum Ueben' ||
  fail "no closing count in the output:
$output"
${AUFGABEN_EMULATOR:-} "$root/usr/bin/aufgaben-blatt" --von -3 --bis 3 --folge liste |
  grep -qx 'Nr. 1 (Aufgabe 1)' || fail "the packed aufgaben-blatt writes no sheet"

for program in "$root/usr/bin/aufgaben-generator" "$root/usr/bin/aufgaben-blatt"; do
  machine=$(readelf -h "$program" | sed -n 's/^ *Machine: *//p')
  case $(field Architecture):$machine in
  amd64:"Advanced Micro Devices X86-64" | arm64:AArch64) ;;
  *) fail "$program: a program for $machine in a package for $(field Architecture)" ;;
  esac
  for check in "$@"; do
    case $check in
    no-build-path)
      for path in "$source" "$(cd "$build" && pwd)"; do
        grep -qF "$path" "$program" && fail "the packed program holds the path $path"
      done
      ;;
    hardened)
      # Control flow protection is not asked for: Debian 12's C start files
      # carry no mark of it, so no program linked there shows it.
      if command -v hardening-check >/dev/null 2>&1; then
        hardening-check --nocfprotection "$program" || fail "hardening-check"
      else
        cannot_check_part "hardening-check (devscripts) is not installed: hardening not checked"
      fi
      ;;
    depends)
      # Each library either program links, as its package, and each symbol
      # version it needs of one, as the package and that version: a symbol
      # version names the release of glibc (libc6) or GCC (libgcc-s1) that
      # brought it.
      needs=$(
        for linked in "$root"/usr/bin/*; do
          readelf -dW "$linked" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
          readelf -VW "$linked" | awk '$4 == "File:" { file = $5 } $2 == "Name:" { print file, $3 }'
        done | while read -r library version; do
          case $library in
          libc.so.6 | libm.so.6 | ld-linux-*) echo "libc6 ${version#GLIBC_}" ;;
          libgcc_s.so.1) echo "libgcc-s1 ${version#GCC_}" ;;
          *) echo "no-package-known-for-$library" ;;
          esac
        done
      )
      # Each package once, at the highest version needed of it.
      depends=$(printf '%s\n' "$needs" | sort -k1,1 -k2,2V | awk '
        NR > 1 && $1 != package { print entry }
        { package = $1; entry = $2 == "" ? $1 : $1 " (>= " $2 ")" }
        END { print entry }' | paste -sd, - | sed 's/,/, /g')
      [ "$(field Depends)" = "$depends" ] ||
        fail "Depends: $(field Depends); the programs need: $depends"
      ;;
    *) fail "unknown check $check" ;;
    esac
  done
done
