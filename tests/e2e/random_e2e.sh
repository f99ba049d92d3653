#!/usr/bin/env bash
# An impatient player in the real window: first two known hazards (the about window's two pictures clicked at
# once, the space bar typed into the options window), then a minute of random clicks and keys over the game,
# its about and pay-table windows and their boxes, with autoplay part of the time, ended by SIGTERM. The saved
# books must balance, the game must end cleanly, and nothing may be reported on stderr (the sanitizer build
# runs this with its checks on).
source "$(dirname "$0")/lib.sh"
game=$1
seconds=${RANDOM_E2E_SECONDS:-60}
make_workspace
# Links open nothing here.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH BROWSER=true

seat() { # seat <bank>: seat 1's record, sound off, count-up on
    cat > "$ini" <<INI
[player1]
howmanyspins=0
soundonoff=0
machinepay=5
winroll=1
reelspeed=1
amountinvested=0
wager=0
total=0
bank=$1
games=0
currentplayer=Quick Player
INI
}

# The menu bar's entries, by their x in the window; the bar is the top 19 pixels.
menu_about=28 menu_paytable=85 menu_options=215

start_game() {
    "$game" 2> "$work/stderr" & pid=$!
    id=$(wait_window "Current Player") || fail "the game window did not appear"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$id")"
    top=$((HEIGHT - 602)) # the menu bar's height
}

alive() { kill -0 "$pid" 2>/dev/null || fail "the game ended by itself: $(tail -n 5 "$work/stderr")"; }

end_game() { # end_game <what>: SIGTERM, a clean end, a clean stderr
    kill -TERM "$pid" 2>/dev/null || true
    local rc=0
    wait_exit "$pid" 30 || rc=$?
    ((rc == 0)) || fail "$1: the game ended with status $rc: $(tail -n 20 "$work/stderr")"
    if grep -E "AddressSanitizer|LeakSanitizer|runtime error|books do not balance|munmap_chunk|double free" \
        "$work/stderr"; then
        fail "$1: reported on stderr"
    fi
}

# Every seat's books from the saved record: credit - start = put in - staked + won - lost in the gamble. The
# gamble's losses are not saved, so the credit may fall short of the rest by them, and never exceed it.
check_books() { # check_books <what> <start bank>
    local bank invested wager total games owed
    bank=$(ini_value "$ini" player1 bank)
    invested=$(ini_value "$ini" player1 amountinvested)
    wager=$(ini_value "$ini" player1 wager)
    total=$(ini_value "$ini" player1 total)
    games=$(ini_value "$ini" player1 games)
    for v in "$bank" "$invested" "$wager" "$total" "$games"; do
        [[ "$v" =~ ^-?[0-9]+$ ]] || fail "$1: a saved value is '$v'"
    done
    owed=$(($2 + invested - wager + total))
    ((bank <= owed)) || fail "$1: credit $bank exceeds what the books allow, $owed"
    ((bank >= 0 && wager >= 0 && total >= 0 && invested >= 0)) || fail "$1: a negative value was saved"
    echo "$1: credit $bank, put in $invested, staked $wager in $games games, won $total"
}

windows() { xdotool search --onlyvisible --name "." 2>/dev/null || true; }

start_x

# The about window: its advertising picture and its closing picture clicked at once, in both orders.
seat 1000
start_game
for round in 1 2 3; do
    xdotool mousemove --window "$id" "$menu_about" $((top / 2)) click 1
    about=$(wait_window "About Velora") || fail "the about window did not open"
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$about" | sed 's/^/A/')"
    advert="$((AX + 203)) $((AY + 261))" play="$((AX + 203)) $((AY + 428))"
    # At once: both clicks wait in the game's queue before it handles the first.
    kill -STOP "$pid"
    if ((round == 1)); then # advertising first: the close falls into its box
        xdotool mousemove $advert click 1 mousemove $play click 1
    else # closing first: the advertising's box opens over a window whose deletion is pending
        xdotool mousemove $play click 1 mousemove $advert click 1
    fi
    kill -CONT "$pid"
    sleep 0.5
    alive
    # Answer every box, then close the about window with its closing picture.
    for _ in 1 2 3; do
        for w in $(windows); do
            [[ "$w" == "$id" ]] && continue
            xdotool windowfocus "$w" key Return 2>/dev/null || true
        done
        sleep 0.2
    done
    alive
    if about=$(xdotool search --onlyvisible --name "^About Velora" | head -n 1); then
        xdotool mousemove --window "$about" 203 428 click 1
        sleep 0.3
    fi
done

# The space bar typed into the options window spins nothing.
xdotool mousemove --window "$id" "$menu_options" $((top / 2)) click 1
options=$(wait_window "VEL Options") || fail "the options window did not open"
sleep 0.3
# Into the options window, and into the game window beneath it, where the focus stays without a window
# manager.
xdotool windowfocus "$options" key --delay 50 space space space
xdotool windowfocus "$id" key --delay 50 space space space
sleep 1.5
alive
end_game "named hazards"
[[ "$(ini_value "$ini" player1 games)" == "0" ]] || fail "the space bar spun under the options window"
[[ "$(ini_value "$ini" player1 bank)" == "1000" ]] || fail "the credit moved: $(ini_value "$ini" player1 bank)"
echo "named hazards: passed"

# A minute of random input. Bet and autoplay buttons are hit often; the menu bar only for the about and
# pay-table windows (never "&exit"); keys are typed into whichever window has the focus.
seat 100000
start_game
hot=("84 $((top + 526))" "175 $((top + 526))" "533 $((top + 486))" "624 $((top + 486))" "624 $((top + 526))"
    "715 $((top + 506))" "568 $((top + 490))" "290 $((top + 314))" "377 $((top + 314))" "465 $((top + 314))"
    "84 $((top + 486))" "444 $((top + 486))" "400 $((top + 540))")
keys=(space space space Return Escape a z 1 Tab)
RANDOM=20261219
end=$((SECONDS + seconds))
actions=0
while ((SECONDS < end)); do
    alive
    mapfile -t open < <(windows)
    w=${open[RANDOM % ${#open[@]}]}
    ((RANDOM % 3 == 0)) && w=$id
    case $((RANDOM % 40)) in
    0) xdotool mousemove --window "$id" "$menu_about" $((top / 2)) click 1 2>/dev/null || true ;;
    1) xdotool mousemove --window "$id" "$menu_paytable" $((top / 2)) click 1 2>/dev/null || true ;;
    2 | 3 | 4 | 5 | 6) # a side window's own way out, its closing picture or its button
        for s in $(windows); do
            case $(xdotool getwindowname "$s" 2>/dev/null) in
            "About Velora") xdotool mousemove --window "$s" 203 428 click 1 2>/dev/null || true ;;
            "VEL  PAYTABLE") xdotool mousemove --window "$s" 382 363 click 1 2>/dev/null || true ;;
            esac
        done
        ;;
    7 | 8 | 9 | 10 | 11 | 12) xdotool windowfocus "$w" key "${keys[RANDOM % ${#keys[@]}]}" 2>/dev/null || true ;;
    1[3-9] | 2[0-6])
        if [[ "$w" == "$id" ]]; then
            read -r x y <<< "${hot[RANDOM % ${#hot[@]}]}"
            xdotool mousemove --window "$id" "$x" "$y" click --repeat $((1 + RANDOM % 3)) --delay 30 1 \
                2>/dev/null || true
        fi
        ;;
    *)
        eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null || echo WIDTH=0)"
        if ((WIDTH > 0)); then
            y=$((RANDOM % HEIGHT))
            [[ "$w" == "$id" ]] && y=$((top + RANDOM % (HEIGHT - top)))
            xdotool mousemove --window "$w" $((RANDOM % WIDTH)) "$y" click 1 2>/dev/null || true
        fi
        eval "$(xdotool getwindowgeometry --shell "$id")"
        ;;
    esac
    actions=$((actions + 1))
    sleep 0.0$((RANDOM % 5))
done
alive
end_game "random input"
check_books "random input ($actions actions)" 100000
echo "2 passed, 0 failed"
