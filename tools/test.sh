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
  cmake --build --preset "$c" -j "$jobs"
done
for c in $configs; do
  case $c in
    fuzz) echo "=== fuzz"; bash tools/run-fuzzers.sh "${TD_FUZZ_SECONDS:-10}" ;;
    *) echo "=== test: $c"; ctest --preset "$c" -j "$jobs" ;;
  esac
done
# The headless phone must boot, run its frames and exit cleanly.
for c in $configs; do
  case $c in
    fuzz) ;;
    *) echo "=== headless phone: $c"; "$here/build/$c/host/headless_phone" --frames 120 ;;
  esac
done
