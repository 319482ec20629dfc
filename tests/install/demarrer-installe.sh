#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run under xvfb-run by verifier-installation.sh: starts the installed
# exercise for the pupil DUPONT, waits for its window, presses F1 and waits
# for the help window, then ends the program it started.
# Usage: demarrer-installe.sh <installed tavodpr> <file for its errors>
set -euo pipefail
program=$1
errors=$2
"$program" /3 DUPONT 2>"$errors" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

wait_window() {
  local name=$1 id
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended" >&2; return 1; }
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1) || true
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  echo "no window '$name'" >&2
  return 1
}

main=$(wait_window '^Dizuvedid ir avedez udavodadu$')
xdotool windowfocus --sync "$main"
xdotool key F1
wait_window '^Aide - Dizuvedid ir avedez udavodadu$' >/dev/null
if grep -q '^BOITE' "$errors"; then
  echo "message boxes:" >&2
  cat "$errors" >&2
  exit 1
fi
