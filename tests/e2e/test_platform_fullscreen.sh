#!/usr/bin/env bash
# A mode as large as the screen: the client area covers it exactly from
# (0, 0) even under a window manager, the whole screen shows the frame
# buffer, and Escape ends the program with status 0.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start_x 1024x768 openbox
e2e_start_program
e2e_wait_window '^KORVELANDE platform test 1024x768$' 10
e2e_wait_line 'FRAME 1024 768 [0-9a-f]{16}' 5 || e2e_fail "no first FRAME line"

read -r cx cy cw ch <<<"$(e2e_client_geometry "$E2E_WID")"
e2e_log "client area ${cw}x${ch} at ($cx, $cy)"
[ "$cx $cy $cw $ch" = "0 0 1024 768" ] || e2e_fail "client area is not the whole screen"

# The pointer cannot leave a window that fills the screen: hide the drawn
# pointer ("c") before comparing pixels.
xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true
xdotool key c
e2e_wait_line 'KEY 99' 5 || e2e_fail "key c did not arrive"
sleep 0.2
e2e_screenshot "$E2E_ART/screen.png"
read -r fw fh fsum <<<"$(e2e_last_frame)"
read -r ssum _ <<<"$(e2e_checksum "$E2E_ART/screen.png" 0 0 1024 768)"
e2e_log "frame ${fw}x${fh} $fsum, screen $ssum"
[ "$fsum" = "$ssum" ] || e2e_fail "screen pixels differ from the frame buffer (see screen.png)"

xdotool key Escape
e2e_wait_exit 15
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status after Escape: $E2E_STATUS"
[ "$(e2e_count_lines 'KEY 27')" = 1 ] || e2e_fail "Escape not reported once"
e2e_log "PASS"
