#!/usr/bin/env bash
# Soak: many matches in a row between two headless phones over one run of the
# stand-in servers (their players kept in a SQLite file), with each phone's peak
# memory per match. Not part of the tests, but for its short run (--short).
#
#   bash tools/soak.sh [--matches N] [--short] [--build DIR] [--asan DIR] [--keep]
#
#   --matches N   matches to play (default 100)
#   --short       3 matches (what the test suite runs)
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
build="$here/build/default"
asan=""
keep=0
while [[ $# -gt 0 ]]; do
    case "$1" in
    --matches) matches="${2:?--matches needs a number}"; shift 2 ;;
    --short) matches=3; shift ;;
    --build) build="${2:?--build needs a folder}"; shift 2 ;;
    --asan) asan="${2:?--asan needs a folder}"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "soak: unknown option $1" >&2; echo "usage: soak.sh [--matches N] [--short] [--build DIR] [--asan DIR] [--keep]" >&2; exit 2 ;;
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
source "$here/tools/standin-servers.sh"
start_standin_servers "$build" "$work" --db "$work/players.db" || exit 1
trap stop_standin_servers EXIT

now_ms() { date +%s%3N; }
# Each line of the phone's output with the milliseconds since its launch in front.
stamped() {
    local t0=$1
    while IFS= read -r line; do printf '%6d %s\n' $(($(date +%s%3N) - t0)) "$line"; done
}
# The stamp of the first line holding a text, or nothing.
stamp_of() { grep -m 1 -F -- "$2" "$1" | awk '{print $1}'; }
login_sum=0; matched_sum=0; timed=0
declare -a peak_a peak_b
start_all=$(now_ms)
for ((i = 1; i <= matches; i++)); do
    t0=$(now_ms)
    { /usr/bin/time -f "%M" -o "$work/mem-a" "$phone" --match --data-dir "$work/ann" --auth-code ann 2>&1 \
        || echo "exit $?"; } | stamped "$t0" >"$work/ann-$i.log" &
    a=$!
    { /usr/bin/time -f "%M" -o "$work/mem-b" "$phone" --match --data-dir "$work/bo" --auth-code bo 2>&1 \
        || echo "exit $?"; } | stamped "$t0" >"$work/bo-$i.log" &
    b=$!
    wait $a || true
    wait $b || true
    t1=$(now_ms)
    ra=0; rb=0
    grep -q -E '^ *[0-9]+ exit [0-9]+$' "$work/ann-$i.log" && ra=1
    grep -q -E '^ *[0-9]+ exit [0-9]+$' "$work/bo-$i.log" && rb=1
    for log in "$work/ann-$i.log" "$work/bo-$i.log"; do
        l=$(stamp_of "$log" "phone: log-in result 1")
        m=$(stamp_of "$log" "match: video call up")
        if [[ -n "$l" && -n "$m" ]]; then
            login_sum=$((login_sum + l)); matched_sum=$((matched_sum + m)); timed=$((timed + 1))
        fi
    done
    peak_a[i]=$(tail -n 1 "$work/mem-a")
    peak_b[i]=$(tail -n 1 "$work/mem-b")
    printf 'match %d: exit %d %d, %d ms, peak memory %d KB and %d KB\n' "$i" "$ra" "$rb" $((t1 - t0)) \
        "${peak_a[i]}" "${peak_b[i]}"
    if [[ $ra != 0 || $rb != 0 ]]; then
        echo "soak: match $i failed; logs $work/ann-$i.log and $work/bo-$i.log" >&2
        failed=1
        keep=1
        break
    fi
    if grep -h -E 'AddressSanitizer|runtime error|Segmentation|Aborted|core dumped' "$work/ann-$i.log" "$work/bo-$i.log"; then
        failed=1
        keep=1
        break
    fi
done
end_all=$(now_ms)
echo "soak: $((i > matches ? matches : i)) matches in $((end_all - start_all)) ms"
if [[ $timed -gt 0 ]]; then
    echo "soak: from launch, logged in after $((login_sum / timed)) ms and in the call after $((matched_sum / timed)) ms on average"
fi

# Flat memory from the 10th match on.
if [[ $failed == 0 && $matches -ge 10 ]]; then
    for side in a b; do
        declare -n peaks="peak_$side"
        base=${peaks[10]}
        top=$base
        for ((i = 10; i <= matches; i++)); do ((peaks[i] > top)) && top=${peaks[i]}; done
        echo "soak: phone $side peak memory ${base} KB at match 10, at most ${top} KB up to match $matches"
        if ((top * 10 > base * 11)); then
            echo "soak: phone $side's peak memory grew by more than 10 %" >&2
            failed=1
            keep=1
        fi
        unset -n peaks
    done
fi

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
