#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the plain configuration and runs the headless phone.
# Arguments go to the phone (try --help).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target headless_phone
exec "$here/build/default/host/headless_phone" "$@"
