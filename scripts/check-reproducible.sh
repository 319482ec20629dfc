#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Debian packages a second time from a copy of the sources in
# another folder, later, and checks that they are the same bytes as those
# of the first build: anyone can then check that a package was built from
# these sources. On a difference, says which files of which package differ.
# Usage: scripts/check-reproducible.sh <folder of the first build's .deb files>
set -euo pipefail
cd "$(dirname "$0")/.."
first=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d /tmp/tavodpr-reproductible.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The tracked files as they are in the working tree, in a folder of another
# name and depth.
copy=$work/autre/chemin/sources
mkdir -p "$copy"
git ls-files -z | (cd "$PWD" && xargs -0 cp --parents -P -t "$copy")
echo "== second build in $copy"
(cd "$copy" && scripts/make-deb.sh build-deb >"$work/build.log" 2>&1) || { tail -50 "$work/build.log"; fail "second build"; }

status=0
for deb in "$first"/*.deb; do
  name=$(basename "$deb")
  other=$copy/build-deb/packages/$name
  [ -f "$other" ] || fail "the second build made no $name"
  if cmp -s "$deb" "$other"; then
    echo "same bytes: $name"
    continue
  fi
  status=1
  echo "DIFFERENT: $name" >&2
  mkdir -p "$work/a/$name" "$work/b/$name"
  dpkg-deb -R "$deb" "$work/a/$name"
  dpkg-deb -R "$other" "$work/b/$name"
  diff -rq "$work/a/$name" "$work/b/$name" >&2 || true
  diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$other") >&2 || true
done
[ $status -eq 0 ] || fail "the packages are not reproducible"
echo "PASS: reproducible"
