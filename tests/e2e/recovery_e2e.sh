#!/usr/bin/env bash
# An abnormal end loses no settled money: coins put in survive the X server's end, and a setting saved in the
# options window survives a kill. A second copy on the same record is refused and changes nothing, so the first
# copy's coin is kept. A configuration folder that cannot be made is told once.
source "$(dirname "$0")/lib.sh"
game=$1
make_workspace
recovery=$XDG_CONFIG_HOME/Velora/velplay-recovery.ini

# wait_box <title>: waits up to 10 s for a shown window of exactly this title (the toolkit keeps hidden
# windows named after the program); prints its id.
wait_box() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

coin() { # coin <window id>
    local id=$1 menu
    eval "$(xdotool getwindowgeometry --shell "$id")"
    menu=$((HEIGHT - 602))
    xdotool mousemove --window "$id" $((579 + 45)) $((menu + 466 + 20)) click 1
    sleep 0.3
}

# 1. Two coins, then the display goes away under the game.
start_x
"$game" 2>"$work/first.err" & pid=$!
id=$(wait_window "Current Player") || fail "the game window did not appear"
sleep 0.5
coin "$id"
coin "$id"
[[ "$(ini_value "$recovery" recovery bank)" == "40" ]] || fail "the recovery copy did not hold the two coins"
kill "$XVFB_PID"
wait_exit "$pid" 10 || true
[[ ! -e "$ini" || "$(ini_value "$ini" player1 bank)" != "40" ]] || fail "the record was saved after all"

# 2. A new display: the coins are back, and the player is told.
start_x
"$game" & pid=$!
wait_window "Current Player" >/dev/null || fail "the game window did not appear after the abnormal end"
box=$(wait_box "Velora") || fail "no word that the credit was restored"
[[ "$(ini_value "$ini" player1 bank)" == "40" ]] || fail "bank after the restart was '$(ini_value "$ini" player1 bank)'"
xdotool windowfocus "$box"; xdotool key Return
sleep 0.3

# 3. A second copy on the same record is refused while the first has a coin more.
id=$(wait_window "Current Player")
coin "$id"
"$game" & second=$!
refusal=$(wait_box "Velora") || fail "the second copy said nothing"
xdotool windowfocus "$refusal"; xdotool key Return
set +e
wait_exit "$second" 5
status=$?
set -e
((status != 0)) || fail "the refused copy ended with status 0"
kill -0 "$pid" 2>/dev/null || fail "the first copy ended with the second"
kill -TERM "$pid"
wait_exit "$pid" 5 || fail "the first copy did not end cleanly"
[[ "$(ini_value "$ini" player1 bank)" == "60" ]] || fail "the first copy's coin was lost: bank '$(ini_value "$ini" player1 bank)'"
[[ ! -e "$recovery" ]] || fail "a clean end left the recovery copy"
[[ ! -e "$XDG_CONFIG_HOME/Velora/velplay.lock" ]] || fail "a clean end left the lock"

# 4. A setting saved in the options window outlives a kill: "Loose", then "O.K. Close and save changes".
"$game" & pid=$!
wait_window "Current Player" >/dev/null || fail "the game window did not appear"
sleep 0.5
xdotool mousemove 214 8 click 1 # the "Options" menu
options=$(wait_box "VEL Options") || fail "the options window did not appear"
eval "$(xdotool getwindowgeometry --shell "$options")"
xdotool mousemove $((X + 404)) $((Y + 289)) click 1 # "Loose"
sleep 0.3
xdotool mousemove $((X + 156)) $((Y + 307)) click 1 # "O.K. Close and save changes"
for _ in $(seq 50); do
    [[ "$(ini_value "$ini" player1 machinepay)" == "3" ]] && break
    sleep 0.1
done
[[ "$(ini_value "$ini" player1 machinepay)" == "3" ]] || fail "Loose was not saved"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
"$game" & pid=$!
wait_window "Current Player" >/dev/null || fail "the game window did not appear after the kill"
box=$(wait_box "Velora") || fail "no word that the record was restored"
[[ "$(ini_value "$ini" player1 machinepay)" == "3" ]] ||
    fail "the payout level after the restart was '$(ini_value "$ini" player1 machinepay)'"
xdotool windowfocus "$box"; xdotool key Return
kill -TERM "$pid"
wait_exit "$pid" 5 || fail "the game did not end cleanly after the restore"
[[ "$(ini_value "$ini" player1 machinepay)" == "3" ]] || fail "the clean end lost Loose"

# 5. The configuration folder lies under a file: one box tells why nothing can be kept, and the file stays.
blocker=$work/not-a-folder
echo "a file" > "$blocker"
XDG_CONFIG_HOME=$blocker/config "$game" 2>"$work/blocked.err" & pid=$!
# The game window bears the program's name until its title is set; the box is looked for after that.
wait_window "Current Player" >/dev/null || fail "the game window did not appear"
box=$(wait_box "Velora") || fail "no word that the records cannot be kept"
# The key may come before the box has the focus: it is pressed until the box is gone.
for _ in $(seq 20); do
    xdotool windowfocus "$box" 2>/dev/null; xdotool key Return
    sleep 0.25
    xdotool search --onlyvisible --name "^Velora\$" 2>/dev/null | grep -qx "$box" || break
done
sleep 1
[[ -z "$(xdotool search --onlyvisible --name "^Velora\$" 2>/dev/null)" ]] || fail "a second box followed the first"
kill -TERM "$pid"
set +e
wait_exit "$pid" 5
status=$?
set -e
((status != 0)) || fail "an end without a save gave status 0"
grep -q "$blocker is a file, where a folder should be" "$work/blocked.err" || fail "the reason given was: $(cat "$work/blocked.err")"
[[ "$(cat "$blocker")" == "a file" ]] || fail "the file in the folder's place was changed"

# 6. A screen of 120 dots per inch: the toolkit scales the window and reports 96 logical dots per inch, so the
# game starts without the large-fonts warning.
stop_x
start_x
echo "Xft.dpi: 120" | xrdb -nocpp -merge
"$game" & pid=$!
id=$(wait_box "Current Player.*") || fail "the game window was not shown at 120 dpi"
[[ -z "$(xdotool search --onlyvisible --name "LARGE FONTS" 2>/dev/null)" ]] || fail "the large-fonts warning was shown"
width=$(xwininfo -id "$id" | awk '/Width:/{print $2}')
((width > 1000)) || fail "the window was not scaled at 120 dpi (width $width)"
kill -TERM "$pid"
wait_exit "$pid" 5 || fail "the game did not end at 120 dpi"
echo "1 passed, 0 failed"
