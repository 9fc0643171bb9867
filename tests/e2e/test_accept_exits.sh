#!/usr/bin/env bash
# The ways out, mode 4 on a 1024 x 768 screen under a window manager:
# the "x" box (box 46 in panel 20) asks "Exit ? (y/n)" and 'y' ends with
# status 0; 'n' resumes; a press held on the animation while another window
# takes the focus and let go over the "x" box is no click (no question: F4
# then switches the mode); Escape then Escape ends with 0; the close box
# (wmctrl -c, a real close request) ends with 0 after the start-up; a close
# request sent as soon as the window exists, before the main loop's first
# pass, ends the process with status 1.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

BW=100 BH=50 TOP=392 W=1024 H=392
SW=$((BW / 5 + 2)) SH=$((BH / 3 + 2))
G=$(((BH - 2 * SH) / 3))
STEP=$(((BW - 3 * SW - 4) / 2 + SW))
read -r PX PY <<<"$(e2e_grid_box 20 $BW $BH $TOP)"
XB_X=$((PX + 2 + 2 * STEP + SW / 2)) XB_Y=$((PY + SH + 2 * G + SH / 2))

# question SHOT: "RED BLACK" pixels where the 12 cells of 24 x 48 stand.
question() {
  /usr/bin/convert "$1" -crop "288x48+$((W / 2 - 144))+$((H / 2 - 24))" +repage -depth 8 rgb:- |
    python3 -c '
import sys
d = sys.stdin.buffer.read()
px = [d[i:i + 3] for i in range(0, len(d), 3)]
print(px.count(b"\xff\x00\x00"), px.count(b"\x00\x00\x00"))'
}

start() {
  e2e_start_program
  e2e_expect_window "KORVELANDE 5.4.2g RV 1024x768" 1024 768
  xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true
  e2e_wait_demo $BW $BH $TOP "$E2E_ART/after-demo.png"
}

finish() { # NAME WANT_STATUS
  e2e_wait_exit 15
  [ "$E2E_STATUS" = "$2" ] || e2e_fail "$1: exit status $E2E_STATUS, not $2"
  [ -s "$E2E_ERR" ] && e2e_fail "$1: the program wrote to its error stream"
  e2e_log "$1: status $E2E_STATUS"
}

e2e_start_x 1024x768 openbox

# The "x" box, 'n' (resume), the "x" box again and 'y'.
start
xdotool mousemove "$XB_X" "$XB_Y" click 1
sleep 0.3
e2e_screenshot "$E2E_ART/question.png"
read -r red black <<<"$(question "$E2E_ART/question.png")"
e2e_log "after a click on x: $red red, $black black pixels where the question stands"
# "Exit" and "y" "n" in red on black; the cells that the big font lacks
# (blank, ?, ( / )) are black.
[ "$red" -gt 1000 ] && [ "$black" -gt 4000 ] || e2e_fail "no exit question (see question.png)"
xdotool key n
sleep 0.5
e2e_screenshot "$E2E_ART/resumed.png"
read -r red black <<<"$(question "$E2E_ART/resumed.png")"
[ "$black" = 0 ] || e2e_fail "the question is still shown after 'n' (see resumed.png)"
kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "'n' ended the program"
e2e_start_focus_thief
xdotool mousemove 300 200 mousedown 1 sleep 0.3
xdotool windowactivate --sync "$E2E_THIEF_WID"
xdotool mousemove "$XB_X" "$XB_Y" sleep 0.1 mouseup 1 sleep 0.3
xdotool windowactivate --sync "$E2E_WID"
e2e_screenshot "$E2E_ART/after-focus-loss.png"
read -r red black <<<"$(question "$E2E_ART/after-focus-loss.png")"
[ "$black" = 0 ] || e2e_fail "a release over x after a focus loss asked the question (see after-focus-loss.png)"
# A question shown late would take F4 as its answer.
xdotool key F4
e2e_expect_window "KORVELANDE 5.4.2g RV 800x648" 800 648 15
sleep 0.3
xdotool key F5
e2e_expect_window "KORVELANDE 5.4.2g RV 1024x768" 1024 768 15
sleep 0.3
e2e_log "a release over x after a focus loss: no question, F4 and F5 switched the mode"
xdotool mousemove "$XB_X" "$XB_Y" click 1
sleep 0.3
xdotool key y
finish "x box then y" 0

start
xdotool key Escape
sleep 0.3
xdotool key Escape
finish "Escape Escape" 0

start
wmctrl -c 'KORVELANDE' || e2e_fail "wmctrl -c failed"
finish "close box" 0

# A close request before the first pass: sent in a tight loop from the
# moment the window is known to the window manager.
E2E_OUT="$E2E_ART/program.out"
E2E_ERR="$E2E_ART/program.err"
timeout "$E2E_LIFETIME" "$E2E_BIN" >"$E2E_OUT" 2>"$E2E_ERR" </dev/null &
E2E_PROG_PID=$!
E2E_PIDS+=("$E2E_PROG_PID")
for n in $(seq 2000); do
  wmctrl -c 'KORVELANDE' 2>/dev/null && break
  kill -0 "$E2E_PROG_PID" 2>/dev/null || break
done
e2e_wait_exit 15
e2e_log "close box at once: status $E2E_STATUS"
[ "$E2E_STATUS" = 1 ] || e2e_fail "a close request before the first pass gave status $E2E_STATUS, not 1"
# Not a failure to open the window, which also gives 1.
grep -q 'GrSetMode' "$E2E_ERR" && e2e_fail "the window could not be opened: $(head -n 1 "$E2E_ERR")"
e2e_log "PASS"
