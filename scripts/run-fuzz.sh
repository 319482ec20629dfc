#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in their own build folder, then runs each for a
# given time. Usage: scripts/run-fuzz.sh [seconds per target] (default 60).
# FUZZ_BUILD sets the build folder, FUZZ_JOBS the parallel build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-60}}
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
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  seeds "$corpus"
  log="$build/$target.log"
  echo "== $target, ${seconds}s"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/$target-" "$corpus" >"$log" 2>&1; then
    runs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
    echo "   clean: ${runs:-?} executions (log: $log)"
  else
    echo "   FINDING: see $log and $build/$target-*"
    tail -n 30 "$log"
    status=1
  fi
done
exit $status
