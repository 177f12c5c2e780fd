#!/usr/bin/env bash
# Two headless phones over one run of the stand-in servers: both log in (a
# social log-in on the first start, the stored user on the next), search, are
# matched, connect their video call and exchange game messages; their output
# interleaved, each line marked with the phone's name.
#
#   bash tools/two-phones.sh [--word CODE] [--starts N] [--screens] [--build DIR] [-- phone options...]
#
#   --word CODE   a friend-code match instead of a random one
#   --screens     a picture of each screen of each phone, in a folder named at the end
#   --starts N    how many times the two phones start (default 2)
#   --build DIR   the plain build (default build/default, built when missing)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build/default"
starts=2
mode=(--match)
extra=()
screens=0
while [[ $# -gt 0 ]]; do
    case "$1" in
    --word) mode+=(--word "${2:?--word needs a code}"); shift 2 ;;
    --starts) starts="${2:?--starts needs a number}"; shift 2 ;;
    --screens) screens=1; shift ;;
    --build) build="${2:?--build needs a folder}"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "two-phones: unknown option $1" >&2; echo "usage: two-phones.sh [--word CODE] [--starts N] [--screens] [--build DIR] [-- phone options...]" >&2; exit 2 ;;
    esac
done
[[ "$starts" =~ ^[0-9]+$ && "$starts" -ge 1 ]] || { echo "two-phones: --starts wants a number of at least 1" >&2; exit 2; }
if [[ ! -x "$build/host/headless_phone" || ! -x "$build/servers/standin_servers" ]]; then
    (cd "$here" && cmake --preset default >/dev/null && cmake --build --preset default -j "$(nproc)" \
        --target headless_phone standin_servers_main)
fi
build=$(cd "$build" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/td-two-phones-XXXXXX")
source "$here/tools/standin-servers.sh"
start_standin_servers "$build" "$work" --db "$work/players.db" || exit 1
trap stop_standin_servers EXIT

status=0
for ((start = 1; start <= starts; start++)); do
    echo "---- start $start of both phones"
    pids=()
    for name in ann bo; do
        pictures=()
        [[ $screens == 1 ]] && pictures=(--screens "$work/screens/$name-start$start")
        { "$build/host/headless_phone" "${mode[@]}" --data-dir "$work/$name" --auth-code "$name" "${pictures[@]}" \
            "${extra[@]}" 2>&1 \
            || echo "exited with status $?"; } | sed -u "s/^/$name | /" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
done
stop_standin_servers
trap - EXIT
echo "---- the phones' folders and the servers' players are in $work"
[[ $screens == 1 ]] && echo "---- pictures of the screens: $work/screens"
exit $status
