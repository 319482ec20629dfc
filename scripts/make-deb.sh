#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds one Debian package per program with CPack's DEB generator, in a
# release build of its own made with Debian's build flags (dpkg-buildflags:
# optimisation, fortified functions, stack protector, relro and bindnow),
# then checks the packages (scripts/check-deb.sh).
# Usage: scripts/make-deb.sh [build folder] (default build-deb).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
jobs=${JOBS:-$(nproc)}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# The build type None adds no flags of its own to Debian's.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DTAVO_BENCH=OFF -DTAVO_LINTIAN_OVERRIDES=ON -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_STRIP="$PWD/scripts/strip-debian.sh" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" -j "$jobs" --target tavo_programmes
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >cpack.log) || { cat "$build/cpack.log"; exit 1; }
scripts/check-deb.sh "$build/packages"
