#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A fresh `make run` timed to the program's window, as someone who has just
# cloned the project gets it (the packages installed, no compiler cache).
#
# Method
# - Each round clones this repository at each commit given (default HEAD)
#   into a folder of its own and runs `make run ARGS="/3 DUPONT"` there,
#   with ccache off (CCACHE_DISABLE), on a private X server (xvfb-run,
#   1024 x 768), the program in a fresh home whose scores folder holds the
#   pupil DUPONT, so that the main window is its first. The order of the
#   commits turns from one round to the next, so that none always comes
#   first on a machine whose load changes.
# - The time runs from make's start to the program's main window mapped
#   (xdotool, every 50 ms); the program is then ended.
# - Beside it, which the machine's load changes much less: the processor
#   time of the whole make (user and system, GNU time), and the build's
#   critical path (chemin.py) from the journal of every compile and link
#   that chrono.sh, given as the compiler and linker launcher, keeps. Also
#   the load average before and after.
# Usage: bench/construction/mesure.sh [ROUNDS] [COMMIT ...]
#   ROUNDS: default 3. MESURE_JOBS: make's jobs (default: the Makefile's).
# Needs git, xvfb-run, xdotool, GNU time and python3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = --dans-x ]; then
  d=$2
  cd "$d/src"
  jobs=()
  [ -z "${MESURE_JOBS:-}" ] || jobs=("JOBS=$MESURE_JOBS")
  debut=$EPOCHREALTIME
  CCACHE_DISABLE=1 CONSTRUCTION_JOURNAL=$d/journal.txt QT_QPA_PLATFORM=xcb \
    /usr/bin/time -f '%U %S' -o "$d/temps.txt" \
    make run ARGS="/3 DUPONT" "${jobs[@]}" \
    CMAKE_FLAGS="-DCMAKE_CXX_COMPILER_LAUNCHER=$here/chrono.sh -DCMAKE_CXX_LINKER_LAUNCHER=$here/chrono.sh" \
    >"$d/make.log" 2>&1 &
  make_pid=$!
  id=
  while kill -0 "$make_pid" 2>/dev/null; do
    id=$(xdotool search --onlyvisible --name '^Dizuvedid ir avedez udavodadu$' 2>/dev/null | head -n1) || true
    [ -z "$id" ] || break
    sleep 0.05
  done
  fin=$EPOCHREALTIME
  if [ -z "$id" ]; then
    tail -30 "$d/make.log" >&2
    echo "mesure: no window" >&2
    exit 1
  fi
  kill "$(xdotool getwindowpid "$id")"
  wait "$make_pid" || true
  echo "$debut $fin" >"$d/fenetre.txt"
  exit 0
fi

rounds=${1:-3}
shift || true
repo=$(git -C "$here" rev-parse --show-toplevel)
commits=()
for c in "${@:-HEAD}"; do
  commits+=("$(git -C "$repo" rev-parse --short --verify "$c^{commit}")")
done
for f in xvfb-run xdotool /usr/bin/time python3; do
  command -v "$f" >/dev/null || { echo "mesure: $f is missing" >&2; exit 1; }
done
work=$(mktemp -d /tmp/mesure-construction.XXXXXX)
trap 'rm -rf "$work"' EXIT

un() {
  local c=$1 r=$2 d=$work/$2-$1 charge avant home
  git clone -q "$repo" "$d/src"
  git -C "$d/src" checkout -q "$c"
  home=$d/home
  "$repo/tests/install/maison-eleve.sh" "$home"
  : >"$d/journal.txt"
  avant=$(cut -d' ' -f1 /proc/loadavg)
  # -noreset: see tests/install/demarrer-installe.sh.
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    XDG_RUNTIME_DIR=$home/run \
    xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" "$0" --dans-x "$d"
  charge=$(cut -d' ' -f1 /proc/loadavg)
  local debut fin u s
  read -r debut fin <"$d/fenetre.txt"
  # GNU time's last line (a line before it says that make failed: the
  # program it started was ended).
  read -r u s < <(tail -n1 "$d/temps.txt")
  printf '%s round %s: to the window %.1f s, processor %.0f s, load %s -> %s\n' \
    "$c" "$r" "$(echo "$fin - $debut" | bc)" "$(echo "$u + $s" | bc)" "$avant" "$charge"
  printf '  %s\n' "$(python3 "$here/chemin.py" "$d/src/build" "$d/journal.txt" tavo_programmes)"
  rm -rf "$d"
}

for ((r = 1; r <= rounds; r++)); do
  n=${#commits[@]}
  for ((k = 0; k < n; k++)); do
    un "${commits[$(((k + r - 1) % n))]}" "$r"
  done
done
