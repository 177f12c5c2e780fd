# Sourced by the scripts that run phones: starts the stand-in servers of a
# build in a folder and stops them again.
#
#   start_standin_servers BUILD WORK [server options...]   sets TD_SERVER_SETTINGS
#   stop_standin_servers
start_standin_servers() {
    local build=$1 work=$2
    shift 2
    coproc STANDIN_SERVERS { exec "$build/servers/standin_servers" --tls-dir "$work/tls" \
        --settings-out "$work/settings.txt" --until-stdin-closes "$@" 2>"$work/servers.err"; }
    standin_servers_pid=$STANDIN_SERVERS_PID
    local line ready=0
    while IFS= read -r -t 60 line <&"${STANDIN_SERVERS[0]}"; do
        if [[ "$line" == ready ]]; then ready=1; break; fi
    done
    if [[ $ready != 1 ]]; then
        echo "the stand-in servers did not start:" >&2
        cat "$work/servers.err" >&2
        return 1
    fi
    export TD_SERVER_SETTINGS="$work/settings.txt"
}

stop_standin_servers() {
    if [[ -n "${STANDIN_SERVERS[1]:-}" ]]; then
        exec {STANDIN_SERVERS[1]}>&-
        wait "$standin_servers_pid" || true
    fi
}
