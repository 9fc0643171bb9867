#!/usr/bin/env bash
# Freehand drawing keeps to the clock in the real window (mode 4, 1024 x 768):
# 'f', 'y', the left button held still on the grid for 8 s, then a right
# click. The press records the first column, the next comes 400 ms later,
# then one every 40 ms: 1 + 7600 / 40 = 191 columns, whatever a poll of the
# window costs. The period text under the grid gives N = period x ux.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

GX0=24 # the grid's left edge at ux 25
UX=25
STATUS_ROW=361
HOLD_S=8
EXPECTED=$((1 + (HOLD_S * 1000 - 400) / 40))

e2e_start_x 1024x768
e2e_start_program
e2e_expect_window "KORVELANDE 5.4.2g RV 1024x768" 1024 768
xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true
e2e_wait_demo 100 50 392 "$E2E_ART/after-demo.png"

xdotool key f
sleep 0.5
xdotool key y
sleep 0.5
# One xdotool run times the hold itself, so no process start falls inside it.
xdotool mousemove "$GX0" 150 mousedown 1 sleep "$HOLD_S" mouseup 1
sleep 0.2
xdotool click 3
sleep 0.5
e2e_screenshot "$E2E_ART/drawn.png"
period="$(e2e_text "$E2E_ART/drawn.png" $GX0 $STATUS_ROW 18)"
case "$period" in
  "Wave Period = "[0-9].[0-9][0-9]) ;;
  *) e2e_fail "the status row reads '$period', not a period (see drawn.png)" ;;
esac
n=$(awk -v p="${period#Wave Period = }" -v ux=$UX 'BEGIN { printf "%d", p * ux + 0.5 }')
e2e_log "held ${HOLD_S} s: '$period', N = $n columns ($EXPECTED due)"
[ "$n" -ge $((EXPECTED - 1)) ] && [ "$n" -le $((EXPECTED + 1)) ] ||
  e2e_fail "N = $n after a ${HOLD_S}-s hold, not $EXPECTED within one column"

xdotool key o
sleep 0.3
xdotool key e
sleep 0.5
e2e_quit_by_question
[ -s "$E2E_ERR" ] && e2e_fail "the program wrote to its error stream"
e2e_log "PASS"
