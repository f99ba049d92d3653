# Helpers for driving the real game under Xvfb. Sourced by the end-to-end scripts.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

# start_x [Xvfb options...]: a private X server on a free display; sets DISPLAY. The server picks the display
# itself (-displayfd), so scripts that start at the same moment never share one, and one's end never takes
# another's server away. It never resets: a reset when its last client leaves (the check below, a game that
# ended) can turn away the game that connects next.
start_x() {
    local out
    out=$(mktemp)
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$out" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        if [[ -s "$out" ]] && grep -q '^[0-9]' "$out"; then
            export DISPLAY=":$(head -n 1 "$out")"
            rm -f "$out"
            xdpyinfo >/dev/null 2>&1 && return 0
            break
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$out"
    kill "$XVFB_PID" 2>/dev/null || true
    fail "no X server could be started"
}

stop_x() { [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null || true; }

# wait_window <title prefix>: waits up to 10 s for a window whose name starts so; prints its id.
wait_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --name "^$1" 2>/dev/null | head -n 1 || true)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# ini_value <file> <section> <key>
ini_value() {
    awk -v s="[$2]" -v k="$3" '$0==s{in_s=1;next} /^\[/{in_s=0} in_s && index($0,k"=")==1{print substr($0,length(k)+2)}' "$1"
}

# wait_exit <pid> <seconds>: waits for the process to end; kills it and fails when it outlives the limit.
wait_exit() {
    local pid=$1 limit=$2 i
    for i in $(seq $((limit * 20))); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid"; return $?; }
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    fail "the game did not end within ${limit} s"
}

# make_workspace: a private configuration and runtime folder, removed (with the X server stopped) at exit;
# sets $work and $ini (the seat records' file).
make_workspace() {
    work=$(mktemp -d)
    trap 'stop_x; rm -rf "$work"' EXIT
    export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
    mkdir -p "$XDG_CONFIG_HOME/Velora" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    ini=$XDG_CONFIG_HOME/Velora/velplay.ini
}
