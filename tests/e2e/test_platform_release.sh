#!/usr/bin/env bash
# Every press the window took gets its release, so that no box stays held
# and no later click is lost: a button let go outside the window after a
# drag (the release comes at the nearest client point), and a button still
# held when the window is iconified (released when it goes; the next press
# in the window, which SDL drops while it still counts the button held,
# comes when it is made). A button held while another window takes the
# focus is released when the focus goes, and its real release later makes
# no click of its own.
#
# The screen is a little larger than the 640 x 480 window at (50, 50), so
# that the pointer can leave it to the right and below.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start_x 700x560 openbox
e2e_start_program
e2e_wait_window '^KORVELANDE platform test 640x480$' 10
e2e_wait_line 'FRAME 640 480 [0-9a-f]{16}' 5 || e2e_fail "no first FRAME line"
read -r cx cy cw ch <<<"$(e2e_client_geometry "$E2E_WID")"
e2e_log "client area ${cw}x${ch} at ($cx, $cy)"
xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true

buttons() { grep -E '^BUTTON ' "$E2E_OUT" | tr '\n' ';'; }

# A click on the desktop, then a press in the window, a drag out of it, the
# release outside, and a plain click in the window.
xdotool mousemove 690 550 click 1 sleep 0.1 mousemove $((cx + 50)) $((cy + 50)) mousedown 1 \
  sleep 0.1 mousemove 690 550 sleep 0.1 mouseup 1 sleep 0.3 mousemove $((cx + 50)) $((cy + 50)) \
  sleep 0.3 click 1
e2e_wait_line 'BUTTON 4 50 50' 5 || e2e_fail "the click after the drag was not released: $(buttons)"
want='BUTTON 2 50 50;BUTTON 4 639 479;BUTTON 2 50 50;BUTTON 4 50 50;'
[ "$(buttons)" = "$want" ] || e2e_fail "after a drag out of the window: $(buttons), not $want"

# A press held while the window is iconified and let go there.
before=$(grep -c '' "$E2E_OUT")
xdotool mousemove $((cx + 200)) $((cy + 100)) sleep 0.1 mousedown 1
e2e_wait_line 'BUTTON 2 200 100' 5 || e2e_fail "no press at (200, 100)"
xdotool windowminimize --sync "$E2E_WID" 2>/dev/null || xdotool windowminimize "$E2E_WID"
e2e_wait_line 'BUTTON 4 200 100' 5 || e2e_fail "no release when the window was iconified: $(buttons)"
xdotool mouseup 1
sleep 0.2
wmctrl -i -a "$E2E_WID" || e2e_fail "wmctrl could not restore the window"
xdotool sync 2>/dev/null
sleep 0.5
xdotool mousemove $((cx + 300)) $((cy + 200)) sleep 0.1 mousedown 1
e2e_wait_line 'BUTTON 2 300 200' 5 || e2e_fail "the press after the restore did not come while held: $(buttons)"
xdotool mouseup 1
e2e_wait_line 'BUTTON 4 300 200' 5 || e2e_fail "the click after the restore was lost: $(buttons)"
got="$(tail -n +$((before + 1)) "$E2E_OUT" | grep -E '^BUTTON ' | tr '\n' ';')"
want='BUTTON 2 200 100;BUTTON 4 200 100;BUTTON 2 300 200;BUTTON 4 300 200;'
[ "$got" = "$want" ] || e2e_fail "around the iconified window: $got, not $want"

# A press held while another window takes the focus, let go elsewhere in
# the window: while the other window has the focus, or once the focus has
# come back. Then a plain click, which alone comes after the release at the
# focus loss.
e2e_start_focus_thief
for back in no yes; do
  # Each round at its own points: its lines are told from the last round's.
  [ "$back" = no ] && k=0 || k=10
  px=$((250 + k)) py=$((150 + k)) sx=$((350 + k)) sy=$((250 + k))
  before=$(grep -c '' "$E2E_OUT")
  xdotool windowactivate --sync "$E2E_WID"
  xdotool mousemove $((cx + px)) $((cy + py)) sleep 0.1 mousedown 1
  e2e_wait_line "BUTTON 2 $px $py" 5 || e2e_fail "no press at ($px, $py)"
  xdotool windowactivate --sync "$E2E_THIEF_WID"
  e2e_wait_line "BUTTON 4 $px $py" 5 || e2e_fail "no release when the focus went: $(buttons)"
  [ "$back" = yes ] && xdotool windowactivate --sync "$E2E_WID"
  xdotool mousemove $((cx + 450)) $((cy + 350)) sleep 0.1 mouseup 1 sleep 0.3
  xdotool windowactivate --sync "$E2E_WID"
  xdotool mousemove $((cx + sx)) $((cy + sy)) sleep 0.1 click 1
  e2e_wait_line "BUTTON 4 $sx $sy" 5 || e2e_fail "the click after the focus came back was lost: $(buttons)"
  got="$(tail -n +$((before + 1)) "$E2E_OUT" | grep -E '^BUTTON ' | tr '\n' ';')"
  want="BUTTON 2 $px $py;BUTTON 4 $px $py;BUTTON 2 $sx $sy;BUTTON 4 $sx $sy;"
  [ "$got" = "$want" ] || e2e_fail "released after a focus loss (focus back first: $back): $got, not $want"
done

xdotool key Escape
e2e_wait_exit 15
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status after Escape: $E2E_STATUS"
e2e_log "PASS"
