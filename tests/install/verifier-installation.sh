#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the build into a temporary prefix, as an administrator would, and
# checks what a desktop needs of it: the desktop entries and the metainfo
# pass their validators with no error and no warning, every icon exists at
# its size, the manual pages render without warning, and the installed
# exercise starts from the prefix under a private X server and shows its
# help found there; then the uninstallation leaves the prefix as it was:
# empty when it was empty, and with the folders it held before (even empty
# ones) when it held some. The lintian overrides are not installed outside
# a package.
# Usage: verifier-installation.sh <build folder>
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

missing=()
for tool in desktop-file-validate appstreamcli man xvfb-run xdotool; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIP: missing ${missing[*]} (make test installs them)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
mkdir "$prefix"
# cmake --install rewrites the build folder's install_manifest.txt; keep the
# one of a real installation for `make uninstall`.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$work/manifest"
restore_manifest() {
  if [ -f "$work/manifest" ]; then cp -p "$work/manifest" "$manifest"; else rm -f "$manifest"; fi
}
install_into() { # install_into <prefix> <folder of the lists>
  "$here/../../scripts/install.sh" "$build" "$1" "$2" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "scripts/install.sh"; }
  restore_manifest
}
uninstall_from() { # uninstall_from <folder of the lists>
  cmake -DMANIFEST="$1/installed-files.txt" -DFOLDERS="$1/installed-folders.txt" \
    -P "$here/../../cmake/TavoUninstall.cmake" >"$work/uninstall.log" ||
    { cat "$work/uninstall.log"; fail "uninstall"; }
}
install_into "$prefix" "$work"
[ ! -e "$prefix/share/lintian" ] || fail "lintian overrides installed outside a package"

share=$prefix/share
desktops=("$share"/applications/*.desktop)
[ -f "${desktops[0]}" ] || fail "no desktop entry installed"
for desktop in "${desktops[@]}"; do
  id=$(basename "$desktop" .desktop)
  echo "== $id"
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate $desktop: $out"
  grep -qx 'Categories=Education;Math;' "$desktop" || fail "$desktop: not in Education;Math;"
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [ -x "$prefix/bin/$program" ] || fail "$desktop: Exec=$program is not installed in bin/"
  file "$prefix/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"

  metainfo=$share/metainfo/$id.metainfo.xml
  [ -f "$metainfo" ] || fail "no metainfo $metainfo"
  out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $out"
  if grep -E '^[EWIP]: ' <<<"$out"; then fail "appstreamcli validate $metainfo"; fi
  for lang in '' ' xml:lang="fr"'; do
    grep -q "<summary$lang>" "$metainfo" || fail "$metainfo: no summary${lang:+ in French}"
  done

  [ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon for $id"
  for size in 16 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || fail "missing $png"
    # A PNG file gives its width and height as big-endian 32-bit numbers at
    # bytes 16 and 20, after the signature and the IHDR chunk's head.
    read -r w h < <(od -An -j16 -N8 -tu1 "$png" |
      awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x$h, not ${size}x$size"
  done
done

pages=("$share"/man/man*/*.gz)
[ -f "${pages[0]}" ] || fail "no manual page installed"
[ -f "$share/man/man6/tavodpr.6.gz" ] || fail "no manual page tavodpr(6)"
for page in "${pages[@]}"; do
  echo "== $(basename "$page")"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$work/man.err") || fail "man -l $page"
  [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man -l $page warns"; }
  grep -q '^NOM' <<<"$text" || fail "$page is not the French page"
done
man_text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$share/man/man6/tavodpr.6.gz")
for word in /1 /5 /-1 /-5 code rodazuve.ini 'dossier des scores' XDG_CONFIG_HOME; do
  grep -qF -- "$word" <<<"$man_text" || fail "tavodpr(6) does not mention $word"
done

[ -f "$share/doc/tavodpr/copyright" ] || fail "no copyright file"

# The installed exercise, from the prefix, for a registered pupil: its window
# shows, and F1 opens its help, found under the prefix only (no data folder
# of the machine is searched).
echo "== tavodpr from $prefix"
mkdir "$work/run"
"$here/demarrer-installe.sh" "$prefix/bin/tavodpr" "$work/run" || fail "the installed program"

# What the uninstallation (make uninstall) removes: every installed file and
# every folder the installation made, so an empty prefix is empty again.
echo "== uninstall"
uninstall_from "$work"
left=$(find "$prefix" -mindepth 1)
[ -z "$left" ] || fail "left after uninstall: $left"

# A prefix that already held folders, some of them empty, as /usr/local
# does: they are all still there afterwards, and nothing else.
echo "== install and uninstall beside existing folders"
prefix2=$work/prefix2
mkdir -p "$prefix2/share/applications" "$prefix2/share/man/man1" "$prefix2/bin"
echo autre >"$prefix2/bin/autre-programme"
(cd "$prefix2" && find . | LC_ALL=C sort) >"$work/before"
mkdir "$work/lists2"
install_into "$prefix2" "$work/lists2"
[ -x "$prefix2/bin/tavodpr" ] || fail "not installed beside existing folders"
uninstall_from "$work/lists2"
(cd "$prefix2" && find . | LC_ALL=C sort) >"$work/after"
diff -u --label before --label after "$work/before" "$work/after" || fail "the prefix is not as it was"
echo "PASS"
