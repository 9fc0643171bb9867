#!/usr/bin/env bash
# The help pane scrolled by the mouse wheel, mode 2 on a 640 x 480 screen
# (boxes 89 x 42, the panel from row 288): the pane starts at row
# 288 + 18 + 3 * 42 = 432 and holds three 16-row lines. It first shows help
# lines 0, 1, 2; one wheel notch back (button 5) scrolls one line, so that
# line 1 is on top; one notch forward (button 4) brings line 0 back.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

Y0=$((288 + 18 + 3 * 42))
L0="Les formules de Lorentz interprétées en mécanique classique des ondes."
L1="Version 5.4.2g.W. Quadrivel. "
L2="Tourne sous tout système WINDOWS. Cliquer -w pour accélérer, +W pour ralentir."

# line SHOT ROW: the 80 cells of pane line ROW, trailing blanks dropped.
line() { e2e_text "$1" 0 $((Y0 + 16 * $2)) 80 | sed 's/ *$//'; }
expect_lines() { # SHOT NAME TEXT0 TEXT1
  local a b
  a="$(line "$1" 0)" b="$(line "$1" 1)"
  [ "$a" = "$3" ] || e2e_fail "$2: the pane's first line reads '$a' (see $1)"
  [ "$b" = "$4" ] || e2e_fail "$2: the pane's second line reads '$b' (see $1)"
  e2e_log "$2: '${a:0:30}...' / '${b:0:30}...'"
}

e2e_start_x 640x480
e2e_start_program
e2e_expect_window "KORVELANDE 5.4.2g RV 640x480" 640 480
e2e_wait_demo 89 42 288 "$E2E_ART/after-demo.png"
# The pointer over the animation area, where a wheel turn is no click.
xdotool mousemove 320 150
sleep 0.3
e2e_screenshot "$E2E_ART/top.png"
expect_lines "$E2E_ART/top.png" "at first" "$L0" "${L1% }"
xdotool click 5
sleep 0.4
e2e_screenshot "$E2E_ART/down.png"
expect_lines "$E2E_ART/down.png" "after a notch back" "${L1% }" "$L2"
xdotool click 4
sleep 0.4
e2e_screenshot "$E2E_ART/up.png"
expect_lines "$E2E_ART/up.png" "after a notch forward" "$L0" "${L1% }"
read -r a _ <<<"$(e2e_checksum "$E2E_ART/top.png" 0 "$Y0" 640 $((480 - Y0)))"
read -r b _ <<<"$(e2e_checksum "$E2E_ART/up.png" 0 "$Y0" 640 $((480 - Y0)))"
[ "$a" = "$b" ] || e2e_fail "the pane differs from the first one after scrolling back (see up.png)"
# A notch forward at the top leaves the pane at line 0.
xdotool click 4
sleep 0.4
e2e_screenshot "$E2E_ART/above-top.png"
expect_lines "$E2E_ART/above-top.png" "a notch forward at the top" "$L0" "${L1% }"
kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "the program ended"
e2e_log "PASS"
