#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the plain configuration, starts the
# stand-in servers and two headless phones, and lets them play: the first start
# of each phone through the social log-in, the lobby, a random match, the video
# call, the opponent's card, start, a duel played by the simulated players, the
# result, the history and the new lobby; then the second start of each phone
# through its stored user. Each line a player would notice is printed with the
# phone's name; a picture of each screen of each phone goes into a folder named
# at the end.
#
#   bash tools/phone.sh [--friend CODE | --recorded | --practice] [--matches N] [--starts N]
#   bash tools/phone.sh --one [PHONE OPTIONS]   one phone alone (headless_phone --help lists its modes)
#   bash tools/phone.sh PHONE OPTIONS           the same, for any option not listed here
#
#   --friend CODE  a friend-code match between the two phones
#   --recorded     one phone against a recorded opponent video
#   --practice     one phone alone: its search finds nobody, and it plays a practice duel
#   --matches N    matches each first start plays (default 1)
#   --starts N     how many times the phones start (default 2: a first and a second start)
#   --no-pictures  no pictures of the screens (faster)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

mode=(--play)
phones=(ann bo)
servers=()
recorded=0
matches=1
starts=2
pictures=1
single=()
while [[ $# -gt 0 ]]; do
    case "$1" in
    --friend) mode+=(--word "${2:?--friend needs a code}"); shift 2 ;;
    --recorded) recorded=1; phones=(ann); shift ;;
    --practice) phones=(ann); shift ;;
    --matches) matches="${2:?--matches needs a number}"; shift 2 ;;
    --starts) starts="${2:?--starts needs a number}"; shift 2 ;;
    --no-pictures) pictures=0; shift ;;
    --one) shift; single=("$@"); [[ ${#single[@]} -gt 0 ]] || single=(--frames 60); break ;;
    *) single=("$@"); break ;;
    esac
done
[[ "$matches" =~ ^[0-9]+$ ]] || { echo "phone.sh: --matches wants a number" >&2; exit 2; }
[[ "$starts" =~ ^[0-9]+$ && "$starts" -ge 1 ]] || { echo "phone.sh: --starts wants a number of at least 1" >&2; exit 2; }

bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target headless_phone standin_servers_main
build="$here/build/default"
# The game's art, sounds and text tables are not in the repository: the phone runs
# with generated placeholders (labelled pictures, silent sounds, readable texts).
if [ -z "${TD_RESOURCE_DIR:-}" ]; then
    /usr/bin/python3 tools/make-placeholder-resources.py --out "$here/build/resources" >/dev/null
    export TD_RESOURCE_DIR="$here/build/resources"
fi
if [[ ${#single[@]} -gt 0 ]]; then
    exec "$build/host/headless_phone" "${single[@]}"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/td-phones-XXXXXX")
if [[ $recorded == 1 ]]; then
    # A remote configuration whose one recorded opponent is due at the first random match, for every player.
    cat >"$work/recorded.json" <<'EOF'
{
  "ad_config": {"onoff": {"android": "off"}},
  "random_video_config": {
    "onoff": {"android": "on"}, "frequent_init": 1, "frequent_normal": 1,
    "filter": {"gender": -1, "country": ""},
    "videos": [{"index": "1", "name": "Recorded 1", "gender": "1", "city": "Lyon", "country": "FR",
                "lat": "45.75", "lon": "4.85", "level": "4", "win": "12", "coin": "340", "mask": "1",
                "url": "http://127.0.0.1:9/static/video/1.mp4", "avatar": ""}]
  },
  "lucky_box_config": {"countdown": 30},
  "random_btn_config": {"onoff": {"android": "on"}, "filter": {"gender": -1, "country": ""}}
}
EOF
    servers+=(--config "$work/recorded.json")
fi
source "$here/tools/standin-servers.sh"
start_standin_servers "$build" "$work" --db "$work/players.db" ${servers[@]+"${servers[@]}"} || exit 1
trap stop_standin_servers EXIT

# What a player sees: the phone's own lines (the shell's calls and the engine's log go to its log file).
seen() { grep --line-buffered -v -E '^(frame [0-9]+: shell|shell:)' || true; }

status=0
for ((start = 1; start <= starts; start++)); do
    if [[ $start == 1 ]]; then what=(--matches "$matches"); else what=(--matches 0); fi
    echo "---- start $start of ${phones[*]}"
    pids=()
    seed=$((start * 10))
    for name in "${phones[@]}"; do
        seed=$((seed + 1))
        shots=()
        [[ $pictures == 1 ]] && shots=(--screens "$work/pictures/$name-start$start")
        { "$build/host/headless_phone" "${mode[@]}" "${what[@]}" --data-dir "$work/$name" --auth-code "$name" --seed "$seed" \
            ${shots[@]+"${shots[@]}"} 2>>"$work/$name.log" || { rc=$?; echo "exited with status $rc"; touch "$work/failed"; }; } | seen |
            sed -u "s/^/$name | /" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    [[ -e "$work/failed" ]] && status=1
done
stop_standin_servers
trap - EXIT
[[ $pictures == 1 ]] && echo "---- pictures of each screen of each phone: $work/pictures"
echo "---- the phones' folders, logs and the servers' players: $work"
exit $status
