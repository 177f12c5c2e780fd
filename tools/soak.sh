#!/usr/bin/env bash
# Soak: two headless phones play many whole matches in a row (log-in, search,
# video call, duel, result, history, new lobby) over one run of the stand-in
# servers, each phone one process for all of them, with each phone's peak
# memory after every match. Not part of the tests, but for its short run (--short).
#
#   bash tools/soak.sh [--matches N] [--short] [--speed N] [--build DIR] [--asan DIR] [--keep]
#
#   --matches N   matches to play (default 100)
#   --short       3 matches (what the test suite runs)
#   --speed N     the duels' frames run N times faster than the wall clock (default 8)
#   --build DIR   the plain build (default build/default)
#   --asan DIR    also soak the parts that run without the shell under that
#                 AddressSanitizer build: N duels from seeds and N peer exchanges
#   --keep        keep the work folder (otherwise removed when all went well)
#
# Ends with status 0 when every match ended well and, from the 10th match on,
# no phone's peak memory grew by more than 10 % over its peak at the 10th.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
matches=100
speed=8
build="$here/build/default"
asan=""
keep=0
while [[ $# -gt 0 ]]; do
    case "$1" in
    --matches) matches="${2:?--matches needs a number}"; shift 2 ;;
    --short) matches=3; shift ;;
    --speed) speed="${2:?--speed needs a number}"; shift 2 ;;
    --build) build="${2:?--build needs a folder}"; shift 2 ;;
    --asan) asan="${2:?--asan needs a folder}"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "soak: unknown option $1" >&2; echo "usage: soak.sh [--matches N] [--short] [--speed N] [--build DIR] [--asan DIR] [--keep]" >&2; exit 2 ;;
    esac
done
[[ "$matches" =~ ^[0-9]+$ && "$matches" -ge 1 ]] || { echo "soak: --matches wants a number of at least 1" >&2; exit 2; }
build=$(cd "$build" && pwd)
phone="$build/host/headless_phone"
servers="$build/servers/standin_servers"
for f in "$phone" "$servers"; do
    [[ -x "$f" ]] || { echo "soak: $f is not built" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/td-soak-XXXXXX")
failed=0
# Each match takes one power from a player who is not female: enough for all of them.
power=()
"$servers" --help 2>/dev/null | grep -q -- --start-power && power=(--start-power $((matches + 5)))
source "$here/tools/standin-servers.sh"
start_standin_servers "$build" "$work" --db "$work/players.db" ${power[@]+"${power[@]}"} || exit 1
trap stop_standin_servers EXIT

# Milliseconds since 1970 (bash's own clock: no process per line).
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }
# Each line of the phone's output with the milliseconds since its launch in front.
stamped() {
    local t0=$1 t
    while IFS= read -r line; do
        t=${EPOCHREALTIME/[.,]/}
        printf '%6d %s\n' $((t / 1000 - t0)) "$line"
    done
}
# The stamp of the first line holding a text, or nothing.
stamp_of() { grep -m 1 -F -- "$2" "$1" | awk '{print $1}'; }

t0=$(now_ms)
pids=()
seed=0
for name in ann bo; do
    seed=$((seed + 1))
    { "$phone" --play --matches "$matches" --play-speed "$speed" --seed "$seed" --data-dir "$work/$name" \
        --auth-code "$name" 2>"$work/$name.err" || echo "exit $?"; } | stamped "$t0" >"$work/$name.log" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
t1=$(now_ms)

for name in ann bo; do
    log="$work/$name.log"
    if grep -q -E '^ *[0-9]+ exit [0-9]+$' "$log" || ! grep -q 'play: done' "$log"; then
        echo "soak: phone $name failed after $(grep -c 'over, peak memory' "$log") matches; log $log" >&2
        failed=1
    fi
    if grep -h -E 'AddressSanitizer|runtime error|Segmentation|Aborted|core dumped' "$log" "$work/$name.err"; then
        failed=1
    fi
    grep -q 'JVM heap at most' "$log" || { echo "soak: phone $name ran with no bound on the JVM's heap" >&2; failed=1; }
    l=$(stamp_of "$log" "phone: log-in result 1")
    m=$(stamp_of "$log" "match: matched with user")
    first=$(stamp_of "$log" "play: match 1 over")
    echo "soak: phone $name logged in after ${l:-?} ms, matched after ${m:-?} ms, first match over after ${first:-?} ms"
done
played=$(grep -c 'over, peak memory' "$work/ann.log" || true)
echo "soak: $played of $matches matches in $((t1 - t0)) ms"

# Flat memory from the 10th match on.
if [[ $failed == 0 && $matches -ge 10 ]]; then
    for name in ann bo; do
        mapfile -t peaks < <(sed -n -E 's/.*play: match [0-9]+ over, peak memory ([0-9]+) KB/\1/p' "$work/$name.log")
        base=${peaks[9]}
        top=$base
        for ((i = 9; i < ${#peaks[@]}; i++)); do ((peaks[i] > top)) && top=${peaks[i]}; done
        echo "soak: phone $name peak memory ${peaks[0]} KB after match 1, ${base} KB after match 10, at most ${top} KB up to match ${#peaks[@]}"
        if ((top * 10 > base * 11)); then
            echo "soak: phone $name's peak memory grew by more than 10 % after match 10" >&2
            failed=1
        fi
    done
fi
[[ $failed == 0 ]] || keep=1

# The parts without the shell, under AddressSanitizer.
if [[ $failed == 0 && -n "$asan" ]]; then
    asan_phone="$(cd "$asan" && pwd)/host/headless_phone"
    for ((i = 1; i <= matches; i++)); do
        if ! "$asan_phone" --duel --seed "$i" >"$work/asan-duel-$i.log" 2>&1; then
            echo "soak: ASan duel $i failed ($work/asan-duel-$i.log)" >&2
            failed=1; keep=1; break
        fi
        # The listening phone's output comes through a pipe, to read the port it took.
        rm -f "$work/listener.fifo"
        mkfifo "$work/listener.fifo"
        KXNET_LISTEN=127.0.0.1:0 "$asan_phone" --peer --data-dir "$work/asan-a" >"$work/listener.fifo" 2>&1 &
        listener_pid=$!
        exec {listener_out}<"$work/listener.fifo"
        port=""
        while IFS= read -r -t 60 line <&"$listener_out"; do
            if [[ "$line" =~ listening\ on\ port\ ([0-9]+) ]]; then port=${BASH_REMATCH[1]}; break; fi
        done
        if [[ -z "$port" ]] || ! KXNET_CONNECT="127.0.0.1:$port" "$asan_phone" --peer --data-dir "$work/asan-b" \
            >"$work/asan-peer-$i.log" 2>&1; then
            echo "soak: ASan peer exchange $i failed ($work/asan-peer-$i.log)" >&2
            failed=1; keep=1
        fi
        cat <&"$listener_out" >"$work/asan-listener-$i.log" || true
        exec {listener_out}<&-
        wait "$listener_pid" || { echo "soak: ASan peer listener $i failed ($work/asan-listener-$i.log)" >&2; failed=1; keep=1; }
        [[ $failed == 0 ]] || break
    done
    [[ $failed == 0 ]] && echo "soak: $matches duels and $matches peer exchanges clean under AddressSanitizer"
fi

stop_standin_servers
trap - EXIT
if [[ $keep == 1 ]]; then
    echo "soak: logs kept in $work"
else
    rm -rf "$work"
fi
exit $failed
