#!/usr/bin/env bash
# A stored player record survives a run ended by SIGTERM unchanged; a coin put in before closing is kept.
source "$(dirname "$0")/lib.sh"
game=$1
make_workspace
cat > "$ini" <<'INI'
[player1]
howmanyspins=2
soundonoff=0
machinepay=3
winroll=1
reelspeed=4
amountinvested=1000
wager=75
total=50
bank=1000
games=3
currentplayer=Ann Lee
INI
before=$(cat "$ini")
start_x

"$game" & pid=$!
id=$(wait_window "Current Player") || fail "the game window did not appear"
title=$(xdotool getwindowname "$id")
[[ "$title" == "Current Player       Ann Lee" ]] || fail "caption was '$title'"
start=$(date +%s%N)
kill -TERM "$pid"
wait_exit "$pid" 5 || fail "the game did not end cleanly after SIGTERM"
elapsed=$((($(date +%s%N) - start) / 1000000))
((elapsed < 1000)) || fail "SIGTERM took ${elapsed} ms"
for key in howmanyspins soundonoff machinepay winroll reelspeed amountinvested wager total bank games currentplayer; do
    want=$(printf '%s\n' "$before" | awk -F= -v k="$key" '$1==k{print substr($0,length(k)+2)}')
    got=$(ini_value "$ini" player1 "$key")
    [[ "$got" == "$want" ]] || fail "$key was '$got', expected '$want'"
done

# Second run: one coin, then the close box.
"$game" & pid=$!
id=$(wait_window "Current Player") || fail "the game window did not appear the second time"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$id")"
menu=$((HEIGHT - 602))
xdotool mousemove --window "$id" $((579 + 45)) $((menu + 466 + 20)) click 1
sleep 0.3
# The "&exit" menu, the last entry of the menu bar.
xdotool mousemove --window "$id" 264 $((menu / 2)) click 1
wait_exit "$pid" 5 || fail "the game did not end cleanly after closing"
bank=$(ini_value "$ini" player1 bank)
[[ "$bank" == "1020" ]] || fail "bank after one coin was '$bank'"
[[ "$(ini_value "$ini" player1 amountinvested)" == "1020" ]] || fail "amountinvested was not raised by the coin"
echo "1 passed, 0 failed"
