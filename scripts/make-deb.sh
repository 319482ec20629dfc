#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds one Debian package per program with CPack's DEB generator, in a
# release build of its own made with Debian's build flags (dpkg-buildflags:
# optimisation, fortified functions, stack protector, relro and bindnow),
# then checks the packages (scripts/check-deb.sh).
#
# The packages are reproducible: two builds of the same sources, in other
# folders and at other times, give the same bytes. Time stamps come from
# SOURCE_DATE_EPOCH (the date of the last entry of packaging/changelog by
# default: the files' times in the package, Qt's resource files), and the
# folder of the sources is written as "." wherever the compiler would put
# it (debug information, __FILE__), so that the binaries, and the build id
# that the linker computes from their bytes, do not depend on it. No
# compiler launcher: a cache such as ccache rewrites the paths of the
# sources under its base folder, and would make the debug information (and
# so the build id) depend on where the sources are.
# Usage: scripts/make-deb.sh [build folder] (default build-deb).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
jobs=${JOBS:-$(nproc)}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l packaging/changelog -STimestamp)}
export QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -ffile-prefix-map=$PWD=."
ldflags=$(dpkg-buildflags --get LDFLAGS)
# The build type None adds no flags of its own to Debian's. Neither a
# precompiled header nor gold: they only make a build faster, and the
# packages are built as Debian builds its own.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DTAVO_BENCH=OFF -DTAVO_LINTIAN_OVERRIDES=ON -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_COMPILER_LAUNCHER= -DTAVO_PCH=OFF -DTAVO_GOLD=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_STRIP="$PWD/scripts/strip-debian.sh" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" -j "$jobs" --target tavo_programmes
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >cpack.log) || { cat "$build/cpack.log"; exit 1; }
scripts/check-deb.sh "$build/packages"
