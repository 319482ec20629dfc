#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs every benchmark the build produced: each bench/<name>/ folder builds
# one or more executables named bench_*; each prints its own figures.
set -euo pipefail
build=${1:-build}
found=0
for exe in "$build"/bench/*/bench_*; do
  [ -x "$exe" ] && [ -f "$exe" ] || continue
  found=1
  echo "== $(basename "$exe")"
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$exe"
done
[ "$found" = 1 ] || echo "no benchmark built"
