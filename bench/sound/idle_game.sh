#!/usr/bin/env bash
# CPU and wakeups per second of the real game 10 s after its last clip (the start-up sound), on an X server
# and a sound server of its own; anchor: the same game with its sound off.
#   bash bench/sound/idle_game.sh [path/to/velora]        prints "name value" lines
# Needs Xvfb, xdotool, pulseaudio and pactl.
source "$(dirname "$0")/../../tests/e2e/lib.sh"
game=${1:-$(dirname "$0")/../../build/src/velora}
make_workspace
export HOME=$work/home PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
mkdir -p "$HOME"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --load="module-null-sink sink_name=vsink" \
    --load="module-native-protocol-unix auth-anonymous=1" >/dev/null 2>&1 &
pulse=$!
trap 'kill $pulse 2>/dev/null; stop_x; rm -rf "$work"' EXIT
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/pulse/native ]] && break; sleep 0.05; done
start_x

# ticks of CPU time and context switches of all the process's threads
counters() {
    local pid=$1 t switches=0
    for t in /proc/"$pid"/task/*/status; do
        switches=$((switches + $(awk '/ctxt_switches/{s+=$2} END{print s}' "$t")))
    done
    echo "$(awk '{print $14 + $15}' /proc/"$pid"/stat) $switches"
}

for sound in on off; do
    printf '[player1]\nsoundonoff=%s\nbank=500\n' "$([[ $sound == on ]] && echo -1 || echo 0)" > "$ini"
    "$game" & pid=$!
    wait_window "Current Player" >/dev/null || fail "the game window did not appear"
    sleep 10
    read -r cpu0 sw0 < <(counters "$pid")
    sleep 10
    read -r cpu1 sw1 < <(counters "$pid")
    hz=$(getconf CLK_TCK)
    echo "game_idle_sound_${sound}_cpu_percent $(awk -v c=$((cpu1 - cpu0)) -v hz="$hz" 'BEGIN{printf "%.2f", 100 * c / hz / 10}')"
    echo "game_idle_sound_${sound}_wakeups_per_s $(awk -v s=$((sw1 - sw0)) 'BEGIN{printf "%.1f", s / 10}')"
    kill -TERM "$pid"
    wait_exit "$pid" 5
done
