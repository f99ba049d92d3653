#!/usr/bin/env bash
# The space bar spins once at 25 lines and 1 credit per line, and the record saved at SIGTERM books that spin.
source "$(dirname "$0")/lib.sh"
game=$1
make_workspace
cat > "$ini" <<'INI'
[player1]
howmanyspins=0
soundonoff=0
machinepay=5
winroll=1
reelspeed=1
amountinvested=1000
wager=0
total=0
bank=1000
games=0
currentplayer=Space Bar
INI
start_x

"$game" & pid=$!
id=$(wait_window "Current Player") || fail "the game window did not appear"
sleep 0.5
xdotool windowfocus --sync "$id"
xdotool key space
# The reels turn for about 1.2 s; a free-spin award holds its spin for 7 s more, and a close that arrives
# meanwhile waits for the spin's end, so the record never sees a second spin either way.
sleep 2
kill -TERM "$pid"
wait_exit "$pid" 15 || fail "the game did not end cleanly after SIGTERM"
games=$(ini_value "$ini" player1 games)
wager=$(ini_value "$ini" player1 wager)
total=$(ini_value "$ini" player1 total)
bank=$(ini_value "$ini" player1 bank)
[[ "$games" == "1" ]] || fail "games was '$games', expected 1"
[[ "$wager" == "25" ]] || fail "wager was '$wager', expected 25"
[[ "$total" =~ ^[0-9]+$ ]] || fail "total was '$total'"
((bank == 975 + total)) || fail "bank was $bank with a win of $total, expected $((975 + total))"
echo "1 passed, 0 failed (win $total)"
