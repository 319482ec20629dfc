#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Starts an installed exercise (from a prefix, or from a package extracted
# into a folder) for a registered pupil, DUPONT, under a private X server,
# with every XDG folder in a work folder of its own and no data folder of
# the machine searched: waits for its window, presses F1 and waits for the
# help window, which must have been found beside the program's prefix.
# Usage: demarrer-installe.sh <installed tavodpr> <empty work folder>
set -euo pipefail
program=$1
work=$2

if [ "${3:-}" != --dans-x ]; then
  home=$work/home
  "$(dirname "$0")/maison-eleve.sh" "$home"
  mkdir -p "$work/nodata"
  # -noreset: the server would reset each time its last client left (each
  # xdotool call below is one), and a reset drops the program's connection
  # if it is being set up at that moment (see tests/e2e/avec-serveur-x.sh).
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run \
    XDG_DATA_DIRS=$work/nodata QT_QPA_PLATFORM=xcb TAVODPR_TRACE_BOITES=1 \
    xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" "$0" "$program" "$work" --dans-x ||
    { cat "$work/tavodpr.err" >&2; exit 1; }
  exit 0
fi

errors=$work/tavodpr.err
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
  exit 1
fi
