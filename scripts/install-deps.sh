#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the Debian packages of the given lists that are not installed yet.
# Usage: scripts/install-deps.sh [purpose...], each purpose naming the list
# scripts/packages/<purpose>.txt (build, run, test, fuzz); without argument,
# build and run. The purposes test and fuzz also take the packages not yet
# sorted by purpose (scripts/debian-packages.txt). Runs apt-get update only
# when something must be installed. As root it runs apt-get itself; as
# another user it goes through sudo when there is one, and otherwise names
# the packages and the command to run as root, and fails: on a Debian
# installed with a root password, sudo is not there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- build run
lists=()
for purpose in "$@"; do
  case $purpose in
  build | run | test | fuzz) lists+=("$here/packages/$purpose.txt") ;;
  *)
    echo "install-deps.sh: unknown purpose '$purpose' (build, run, test or fuzz)" >&2
    exit 2
    ;;
  esac
  case $purpose in
  test | fuzz) [ -f "$here/debian-packages.txt" ] && lists+=("$here/debian-packages.txt") ;;
  esac
done
missing=()
while read -r pkg; do
  pkg=${pkg%%#*}
  pkg=${pkg//[[:space:]]/}
  [ -n "$pkg" ] || continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done < <(cat "${lists[@]}" | sort -u)
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    {
      echo "install-deps.sh: these Debian packages are missing: ${missing[*]}"
      echo "Installing them needs root, and sudo is not installed. Run as root:"
      echo "  su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'"
      echo "then run the same make command again."
    } >&2
    exit 1
  fi
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
