#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the plain configuration and runs the headless phone.
# Arguments go to the phone (try --help).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target headless_phone
# The game's art, sounds and text tables are not in the repository: the phone runs
# with generated placeholders (labelled pictures, silent sounds, readable texts).
if [ -z "${TD_RESOURCE_DIR:-}" ]; then
  /usr/bin/python3 tools/make-placeholder-resources.py --out "$here/build/resources" >/dev/null
  export TD_RESOURCE_DIR="$here/build/resources"
fi
exec "$here/build/default/host/headless_phone" "$@"
