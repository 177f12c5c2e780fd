#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the headless phone need.
# Each module lists its own packages in .ci/packages.d/*.txt (one a line, # for comments).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
pkgs=$(cat "$here"/.ci/packages.d/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
missing=()
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
