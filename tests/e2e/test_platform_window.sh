#!/usr/bin/env bash
# The real SDL window under a window manager: its place and size, keys,
# buttons and wheel notches as real X input, each delivered exactly once with
# the codes the program expects, the picture on screen equal to the frame
# buffer once the pointer has left the window, and the close box.
#
# The screen is larger than the 1024 x 768 mode so that the window sits at
# (50, 50) in its frame and the pointer can leave it.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start_x 1280x1024 openbox
# A key for e with acute accent, as a French layout has: `xdotool type` of a
# character missing from the keymap remaps a key only for an instant, which
# races with the program reading the key.
kc=$(xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2; exit }')
xmodmap -e "keycode $kc = eacute Eacute" || e2e_fail "xmodmap failed"
e2e_start_program
e2e_wait_window '^KORVELANDE platform test 1024x768$' 10
e2e_wait_line 'FRAME 1024 768 [0-9a-f]{16}' 5 || e2e_fail "no first FRAME line"

read -r cx cy cw ch <<<"$(e2e_client_geometry "$E2E_WID")"
e2e_log "client area ${cw}x${ch} at ($cx, $cy)"
[ "$cw" = 1024 ] && [ "$ch" = 768 ] || e2e_fail "client area is ${cw}x${ch}, not 1024x768"
[ "$cx" = 50 ] && [ "$cy" = 50 ] || e2e_fail "client area at ($cx, $cy), not (50, 50)"

xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true

# Keys: characters through the keyboard layout (A and * need Shift), an
# extended key and a function key.
xdotool key --delay 30 a A asterisk Up F1
e2e_wait_line 'KEY 315' 5 || e2e_fail "keys did not arrive"
# Keys that give no text, modified keys, and a character outside ASCII typed
# through the layout (e with acute accent is 0x82 in the window's code page).
# Shift+Delete gives nothing; a lone Shift or Ctrl neither.
xdotool key --delay 30 ctrl+s alt+x Return KP_Enter BackSpace Tab shift+F1 Delete \
  shift+Delete Shift_L Control_L Next
xdotool key eacute Prior
e2e_wait_line 'KEY 329' 5 || e2e_fail "keys did not arrive"

# Buttons at known client points, then one wheel notch each way.
xdotool mousemove $((cx + 300)) $((cy + 200)) click 1
xdotool mousemove $((cx + 611)) $((cy + 477)) click 3
xdotool click 4 click 5
e2e_wait_line 'WHEEL 5' 5 || e2e_fail "wheel notches did not arrive"
sleep 0.2  # anything delivered twice would show by now

fails=0
for line in 'KEY 97' 'KEY 65' 'KEY 42' 'KEY 328' 'KEY 315' \
  'KEY 19' 'KEY 301' 'KEY 9' 'KEY 340' 'KEY 339' 'KEY 337' 'KEY 130' 'KEY 329' \
  'BUTTON 2 300 200' 'BUTTON 4 300 200' 'BUTTON 8 611 477' 'BUTTON 16 611 477' \
  'WHEEL 4' 'WHEEL 5'; do
  n=$(e2e_count_lines "$line")
  if [ "$n" != 1 ]; then
    e2e_log "expected '$line' once, got it $n times"
    fails=$((fails + 1))
  fi
done
# Nothing else: Shift alone gives no key, and no key comes twice.
others=$(grep -Ev '^(FRAME|KEY|BUTTON|WHEEL) ' "$E2E_OUT" | wc -l)
events=$(grep -Ec '^(KEY|BUTTON|WHEEL) ' "$E2E_OUT")
[ "$others" = 0 ] || { e2e_log "unexpected output lines"; fails=$((fails + 1)); }
# Return and keypad Enter both give 13, Backspace 8.
for line in 'KEY 13:2' 'KEY 8:1'; do
  n=$(e2e_count_lines "${line%:*}")
  [ "$n" = "${line#*:}" ] || { e2e_log "expected '${line%:*}' ${line#*:} times, got $n"; fails=$((fails + 1)); }
done
[ "$events" = 22 ] || { e2e_log "expected 22 event lines, got $events"; fails=$((fails + 1)); }
[ "$fails" = 0 ] || { sed 's/^/    /' "$E2E_OUT" >&2; e2e_fail "$fails input checks failed"; }

# With the pointer away from the window, its drawn pointer goes too: the
# client area shows exactly the frame buffer.
xdotool mousemove 1200 1000
sleep 0.2
e2e_screenshot "$E2E_ART/outside.png"
e2e_crop "$E2E_ART/outside.png" "$cx" "$cy" "$cw" "$ch" "$E2E_ART/client.png"
read -r fw fh fsum <<<"$(e2e_last_frame)"
read -r ssum _ <<<"$(e2e_checksum "$E2E_ART/outside.png" "$cx" "$cy" "$cw" "$ch")"
e2e_log "frame ${fw}x${fh} $fsum, screen $ssum"
[ "$fsum" = "$ssum" ] || e2e_fail "window pixels differ from the frame buffer (see outside.png)"

# A click on the desktop gives nothing; a button pressed in the window and
# released outside it is released for the program too, at the nearest
# client point, so that it never stays held.
xdotool click 1
# (At a human pace: the window manager's click-to-focus grab may otherwise
# swallow a release that follows the press within microseconds.)
xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true
xdotool mousemove $((cx + 100)) $((cy + 120)) sleep 0.05 mousedown 1 sleep 0.1 \
  mousemove 1200 1000 sleep 0.1 mouseup 1
e2e_wait_line 'BUTTON 4 1023 767' 5 || e2e_fail "no release after dragging out of the window"
sleep 0.1
[ "$(grep -Ec '^BUTTON ' "$E2E_OUT")" = 6 ] || e2e_fail "unexpected button events: $(grep -E '^BUTTON ' "$E2E_OUT" | tail -n 3 | tr '\n' ';')"
[ "$(e2e_count_lines 'BUTTON 2 100 120')" = 1 ] || e2e_fail "press before the drag not reported"

# The close box, as the window manager sends it.
wmctrl -c 'KORVELANDE platform test' || e2e_fail "wmctrl -c failed"
e2e_wait_exit 15
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status after the close box: $E2E_STATUS"
e2e_log "PASS"
