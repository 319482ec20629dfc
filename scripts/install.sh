#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# `make install`: installs the build under a prefix, and writes down what
# `make uninstall` must take back: every file installed
# (installed-files.txt) and every folder that the installation had to make
# (installed-folders.txt), found beforehand by a staged installation into
# a temporary folder. A folder that existed before is never written down,
# so the uninstallation never removes it, empty or not.
# Usage: scripts/install.sh <build folder> <prefix> [folder of the two lists]
set -euo pipefail
build=$1
prefix=$(realpath -m "$2")
record=${3:-$build}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
find "$stage" -mindepth 1 -type d | while read -r staged; do
  folder=${staged#"$stage"}
  [ -d "$folder" ] || printf '%s\n' "$folder"
done | LC_ALL=C sort >"$record/installed-folders.txt.new"

cmake --install "$build" --prefix "$prefix" --strip
# CMake's own manifest is rewritten by every later `cmake --install`.
cp "$build/install_manifest.txt" "$record/installed-files.txt"
mv "$record/installed-folders.txt.new" "$record/installed-folders.txt"
