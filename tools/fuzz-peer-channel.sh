#!/usr/bin/env bash
# Runs the received-peer-message fuzzer for SECONDS (default 30); needs the fuzz build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-30}
bin="$here/build/fuzz/fuzzers/fuzz_peer_channel"
[ -x "$bin" ] || { echo "build the fuzz preset first (cmake --preset fuzz && cmake --build --preset fuzz)"; exit 1; }
corpus="$here/build/fuzz/corpus/fuzz_peer_channel"
mkdir -p "$corpus" "$here/build/fuzz/artifacts"
exec "$bin" -max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=1 \
     -artifact_prefix="$here/build/fuzz/artifacts/fuzz_peer_channel-" "$corpus" "$here/fuzz/seeds/fuzz_peer_channel"
