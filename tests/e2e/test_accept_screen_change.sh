#!/usr/bin/env bash
# The screen's resolution changes while the program runs (a projector
# plugged in): F6 reads the size afresh, so F6 F6 fits the modes to the new
# 1024x768 screen instead of opening the 1920x1080 window of the start.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

T="KORVELANDE 5.4.2g RV"
e2e_start_x 1920x1080
# Xvfb offers only its start size; the smaller one is added by hand.
xrandr --newmode 1024x768 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync &&
  xrandr --addmode screen 1024x768 || e2e_fail "xrandr could not add a 1024x768 mode"
e2e_start_program
e2e_expect_window "$T 1920x1080" 1920 1080
e2e_wait_demo 100 50 704 "$E2E_ART/after-demo.png"

xrandr --output screen --mode 1024x768 || e2e_fail "xrandr could not set 1024x768"
sleep 0.5
xdotool key F6
e2e_expect_window "$T 1024x768" 1024 768 15
sleep 0.3
xdotool key F6
e2e_expect_window "$T 1024x768" 1024 768 15
[ "$E2E_CX $E2E_CY" = "0 0" ] || e2e_fail "the fitted 1024x768 window is at ($E2E_CX, $E2E_CY), not (0, 0)"
e2e_screenshot "$E2E_ART/after-f6-f6.png"
e2e_log "F6 F6 after the change: '$T 1024x768' at (0, 0)"
sleep 0.3
e2e_quit_by_question
e2e_log "PASS"
