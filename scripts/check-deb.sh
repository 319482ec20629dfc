#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Checks the Debian packages that scripts/make-deb.sh built: lintian with
# errors and warnings failing (the informational tags it prints are left for
# the reader), each package's files against packaging/<package>/contents, and
# the exercise started under a private X server from its package extracted
# into a temporary folder, with its help found there.
# Usage: scripts/check-deb.sh <folder of the .deb files>
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

debs=("$folder"/*.deb)
[ -f "${debs[0]}" ] || fail "no package in $folder"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for deb in "${debs[@]}"; do
  package=$(dpkg-deb -f "$deb" Package)
  echo "== $package ($(basename "$deb"))"
  lintian --fail-on error,warning --display-info --info "$deb" || fail "lintian $package"

  expected=packaging/$package/contents
  [ -f "$expected" ] || fail "no list of the expected files $expected"
  # Files and links only: the folders follow from them.
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | LC_ALL=C sort >"$work/$package.contents"
  LC_ALL=C sort "$expected" | diff -u --label expected --label "$package" - "$work/$package.contents" ||
    fail "$package does not hold the expected files"

  dpkg-deb -x "$deb" "$work/root"
done

if [ -x "$work/root/usr/bin/tavodpr" ]; then
  echo "== tavodpr extracted into $work/root"
  mkdir "$work/run"
  tests/install/demarrer-installe.sh "$work/root/usr/bin/tavodpr" "$work/run" ||
    fail "tavodpr from its package"
else
  fail "no package holds usr/bin/tavodpr"
fi
echo "PASS: ${#debs[@]} package(s)"
