#!/usr/bin/env bash
# A mode as large as the screen is the window manager's full-screen window:
# its client area covers the screen exactly from (0, 0), above the panels
# and task bars of the desktop, and the whole screen shows the frame buffer.
# Desktops: openbox alone, openbox with a dock along the bottom (dock.py),
# fluxbox and its toolbar, icewm and its task bar, weston (its panel along
# the top) with Xwayland. In each, "m" goes to the framed 800 x 600 mode,
# which shows whole as well, and back; Escape ends the program with 0.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# keys KEY: sends KEY and waits until the probe has reported one more of it.
keys() {
  local code before
  code=$(printf '%d' "'$1")
  before=$(e2e_count_lines "KEY $code")
  xdotool key "$1"
  for _ in $(seq 100); do
    [ "$(e2e_count_lines "KEY $code")" -gt "$before" ] && return 0
    sleep 0.05
  done
  e2e_fail "$DESKTOP: key $1 did not arrive"
}

# expect_shown W H NAME: the window of W x H shows the probe's last frame,
# every pixel of its client area on the screen (not hidden by a panel, not
# moved off the screen). The drawn pointer is hidden first ("c"). A window
# manager settles the window in its own time: the screen is read again, a
# few times, until it matches. Sets cx, cy: the client area's corner.
expect_shown() {
  local w="$1" h="$2" name="$3" fw fh fsum ssum
  e2e_expect_window "KORVELANDE platform test ${w}x${h}" "$w" "$h" 15
  keys c
  for _ in $(seq 4); do
    read -r cx cy _ _ <<<"$(e2e_client_geometry "$E2E_WID")"
    read -r fw fh fsum <<<"$(e2e_last_frame)"
    e2e_screenshot "$E2E_ART/$name.png"
    read -r ssum _ <<<"$(e2e_checksum "$E2E_ART/$name.png" "$cx" "$cy" "$w" "$h")"
    [ "$fw $fh $fsum" = "$w $h $ssum" ] && break
    sleep 0.5
  done
  e2e_log "$DESKTOP: ${w}x${h} client area at ($cx, $cy), frame $fsum, screen $ssum"
  [ "$fw $fh $fsum" = "$w $h $ssum" ] ||
    e2e_fail "$DESKTOP: the ${w}x${h} window at ($cx, $cy) does not show its frame (see $name.png)"
}

# The full-screen window: at (0, 0) and shown whole.
expect_full() {
  expect_shown 1024 768 "$1"
  [ "$cx $cy" = "0 0" ] || e2e_fail "$DESKTOP: the full-screen window is at ($cx, $cy), not (0, 0)"
}

for DESKTOP in openbox openbox-dock fluxbox icewm weston; do
  case "$DESKTOP" in
    openbox-dock)
      e2e_start_x 1024x768 openbox
      e2e_start_dock 30
      ;;
    weston) e2e_start_weston 1024x768 ;;
    *) e2e_start_x 1024x768 "$DESKTOP" ;;
  esac
  e2e_start_program
  e2e_wait_window '^KORVELANDE platform test 1024x768$' 15
  xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true
  expect_full "$DESKTOP-full"
  keys m
  expect_shown 800 600 "$DESKTOP-framed"
  keys m
  expect_full "$DESKTOP-full-again"
  xdotool key Escape
  e2e_wait_exit 15
  [ "$E2E_STATUS" = 0 ] || e2e_fail "$DESKTOP: exit status after Escape: $E2E_STATUS"
  [ "$(e2e_count_lines 'KEY 27')" = 1 ] || e2e_fail "$DESKTOP: Escape not reported once"
  e2e_cleanup
done
e2e_log "PASS"
