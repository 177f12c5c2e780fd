#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build for SECONDS each (default 10).
# Crash inputs are kept in build/fuzz/artifacts.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-10}
dir="$here/build/fuzz/fuzzers"
mkdir -p "$here/build/fuzz/artifacts"
shopt -s nullglob
found=0
for f in "$dir"/fuzz_*; do
  [ -x "$f" ] || continue
  found=1
  name=$(basename "$f")
  corpus="$here/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="$here/fuzz/seeds/$name"
  args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  echo "--- $name for ${secs}s"
  "$f" -max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=0 \
       -artifact_prefix="$here/build/fuzz/artifacts/$name-" "${args[@]}" 2>&1 | tail -n 3
done
[ $found -eq 1 ] || echo "no fuzz targets built"
