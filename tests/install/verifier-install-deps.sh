#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# scripts/install-deps.sh as three kinds of account see it, with every
# package missing: root runs apt-get itself, a user with sudo goes through
# it, and a user without sudo (a Debian installed with a root password) is
# told which packages to install and how, and the script fails. No real
# package tool runs: id, dpkg-query, apt-get and sudo are stand-ins that
# write down how they were called.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
script=$here/../../scripts/install-deps.sh
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() { # run <uid> <with sudo: 0|1>
  local bin=$work/bin-$1-$2
  rm -rf "$bin" && mkdir -p "$bin"
  for tool in dirname cat sort grep; do ln -s "$(command -v $tool)" "$bin/$tool"; done
  printf '#!/bin/sh\n[ "$1" = -u ] && echo %s || echo "uid=%s"\n' "$1" "$1" >"$bin/id"
  printf '#!/bin/sh\necho "not-installed"\nexit 1\n' >"$bin/dpkg-query"
  printf '#!/bin/sh\necho "apt-get $*" >>"%s/calls"\n' "$work" >"$bin/apt-get"
  if [ "$2" = 1 ]; then
    printf '#!/bin/sh\necho "sudo $1" >>"%s/calls"\nexec "$@"\n' "$work" >"$bin/sudo"
  fi
  chmod +x "$bin"/*
  rm -f "$work/calls"
  set +e
  PATH=$bin /bin/bash "$script" build >"$work/out" 2>"$work/err"
  status=$?
  set -e
}

run 0 0
[ $status -eq 0 ] || fail "root: exit $status: $(cat "$work/err")"
grep -q '^apt-get install -y --no-install-recommends .*qt6-base-dev' "$work/calls" || fail "root: no apt-get install"
! grep -q '^sudo' "$work/calls" || fail "root went through sudo"

run 1000 1
[ $status -eq 0 ] || fail "user with sudo: exit $status: $(cat "$work/err")"
grep -q '^sudo apt-get' "$work/calls" || fail "user with sudo: apt-get not through sudo"

run 1000 0
[ $status -ne 0 ] || fail "user without sudo: exit 0"
[ ! -e "$work/calls" ] || fail "user without sudo: ran $(cat "$work/calls")"
grep -q 'qt6-base-dev' "$work/err" || fail "user without sudo: the packages are not named: $(cat "$work/err")"
grep -qF "su -c 'apt-get update && apt-get install -y --no-install-recommends " "$work/err" ||
  fail "user without sudo: the command to run as root is not given: $(cat "$work/err")"
echo PASS
