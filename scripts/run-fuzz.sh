#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in their own build folder, then runs each.
# Usage: scripts/run-fuzz.sh [seconds per target]. Without seconds, each
# target runs FUZZ_RUNS executions in all (default 1 000 000), shared among
# FUZZ_WORKERS processes (default 8) that share one corpus.
# FUZZ_BUILD sets the build folder, FUZZ_JOBS the parallel build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-}}
runs=${FUZZ_RUNS:-1000000}
workers=${FUZZ_WORKERS:-8}
build=${FUZZ_BUILD:-build-fuzz}
jobs=${FUZZ_JOBS:-4}
targets=(fuzz_scorefile fuzz_profile)

CC=clang CXX=clang++ cmake -S . -B "$build" -DTAVO_FUZZ=ON -DTAVO_SANITIZE=ON -DTAVO_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# A few seeds so that the runs start from well-formed files (printf writes
# the NUL bytes itself; a shell variable could not hold them).
line() { printf '\005Lire1\000\000\000\007TAVODPR\000\003\000\106\000'; }
header() { printf '\006DUPONT\000\000\000\000\000\000\000\000\000\000\000\000\000\000'
  printf '\004Jean\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000'
  printf '\003CM2\000\000\000\000\000\000\000'; }
seeds() {
  local dir=$1
  mkdir -p "$dir"
  case $(basename "$dir") in
  fuzz_scorefile)
    { line; header; } >"$dir/registered"
    { line; header; line; } >"$dir/one-line"
    { line; header; line; printf '\005Lir'; } >"$dir/torn"
    # Found a fault once: the cut of this code to 8 UTF-16 units split the
    # emoji, and the file made could never be found again.
    { printf 'abcdefg\360\237\230\200h\000\000\000\000\000\000\000\000\000\000'; header; } \
      >"$dir/surrogate-cut"
    ;;
  fuzz_profile)
    printf '/srv/notes\n; famille\r\n[Installation]\r\nDossier=/srv/ecole\r\nScores = /x\r\n[Autre]\r\nScores=1\r\n' >"$dir/crlf"
    printf '\n[installation]\nSCORES=/a\n' >"$dir/plain"
    ;;
  esac
  # Inputs kept in the repository (cases that once found a fault).
  if [ -d "tests/fuzz/corpus/$(basename "$dir")" ]; then
    cp -n "tests/fuzz/corpus/$(basename "$dir")"/* "$dir"/ 2>/dev/null || true
  fi
}

status=0
root=$(pwd)
for target in "${targets[@]}"; do
  corpus="$root/$build/corpus/$target"
  seeds "$corpus"
  logs="$root/$build/logs/$target"
  rm -rf "$logs"
  mkdir -p "$logs"
  if [ -n "$seconds" ]; then
    limit=(-max_total_time="$seconds")
    echo "== $target, ${seconds}s in each of $workers processes"
  else
    limit=(-runs=$(((runs + workers - 1) / workers)))
    echo "== $target, $runs executions in $workers processes"
  fi
  # libFuzzer writes each process's log as fuzz-N.log in the current folder.
  (cd "$logs" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$root/$build/tests/fuzz/$target" "${limit[@]}" -print_final_stats=1 \
    -jobs="$workers" -workers="$workers" -artifact_prefix="$root/$build/$target-" \
    "$corpus" >"$logs/main.log" 2>&1) || true
  total=$(cat "$logs"/fuzz-*.log | awk '/stat::number_of_executed_units/ {n += $2} END {print n + 0}')
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|model mismatch|deadly signal' \
    "$logs"/*.log; then
    echo "   FINDING after $total executions: see $logs and $build/$target-*"
    grep -hE -A20 'ERROR: |runtime error|model mismatch' "$logs"/*.log | head -n 40
    status=1
  else
    echo "   clean: $total executions (logs: $logs)"
  fi
done
exit $status
