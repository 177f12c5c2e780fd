#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds every configuration and runs all tests:
# the plain build, AddressSanitizer + UBSan, ThreadSanitizer, and a short fuzzing pass.
# TD_CONFIGS limits the configurations (for example TD_CONFIGS="default asan").
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash tools/setup.sh
jobs=$(nproc)
configs=${TD_CONFIGS:-"default asan tsan fuzz"}
for c in $configs; do
  echo "=== build: $c"
  cmake --preset "$c" >/dev/null
  if [ "$c" = fuzz ]; then
    cmake --build --preset "$c" -j "$jobs" --target all_fuzzers
  else
    cmake --build --preset "$c" -j "$jobs"
  fi
done
passed=0
failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for c in $configs; do
  case $c in
    fuzz) echo "=== fuzz"; bash tools/run-fuzzers.sh "${TD_FUZZ_SECONDS:-10}" ;;
    *)
      echo "=== test: $c"
      rc=0
      ctest --preset "$c" -j "$jobs" 2>&1 | tee "$log" || rc=$?
      total=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$log" | tail -n 1)
      if [ -n "$total" ]; then
        set -- $total
        failed=$((failed + $1))
        passed=$((passed + $2 - $1))
      fi
      if [ $rc -ne 0 ]; then
        echo "summary: $passed passed, $((failed > 0 ? failed : 1)) failed"
        exit $rc
      fi
      ;;
  esac
done
# The headless phone must boot, run its frames and exit cleanly, and play a short duel.
for c in $configs; do
  case $c in
    fuzz) ;;
    *) echo "=== headless phone: $c"; "$here/build/$c/host/headless_phone" --frames 120
       duel=$("$here/build/$c/host/headless_phone" --duel --skills --seed 1 2>&1) || { echo "$duel"; exit 1; }
       echo "$duel" | tail -n 1 ;;
  esac
done
echo "summary: $passed passed, $failed failed"
