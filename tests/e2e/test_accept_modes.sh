#!/usr/bin/env bash
# Start-up and the graphics modes on four screens. The window opens in the
# largest mode that fits; keys typed during the start-up demonstration are
# ignored (F2 sent at once changes nothing) and the demonstration ends with
# the delay read-out (box 16, after "dly=") showing 1. Then F1..F5 and F6
# give the titles and client sizes of the fitted and of the standard mode
# tables; F-keys above the best mode act as the best one.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

T="KORVELANDE 5.4.2g RV"
T0="KORVELANDE  5.4.2g RV"

# run_screen SIZE BEST_TITLE BOXW BOXH PANEL_TOP STEPS...: each step is
# "KEY|TITLE|WxH".
run_screen() {
  local size="$1" best="$2" bw="$3" bh="$4" top="$5"
  shift 5
  local sw="${size%x*}" shh="${size#*x}" step key title wh got
  e2e_start_x "$size"
  e2e_start_program
  e2e_wait_window '^KORVELANDE' 30
  xdotool key F2 # during the demonstration: ignored
  e2e_expect_window "$best" "$sw" "$shh"
  [ "$E2E_CX $E2E_CY" = "0 0" ] || e2e_fail "$size: the best mode is not at (0, 0)"
  e2e_wait_demo "$bw" "$bh" "$top" "$E2E_ART/after-demo-$size.png"
  got="$(xdotool getwindowname "$E2E_WID")"
  [ "$got" = "$best" ] || e2e_fail "$size: F2 during the demonstration acted: title '$got'"
  e2e_log "$size: '$best', demonstration over, box 16 reads '$E2E_DEMO_READ'"
  for step in "$@"; do
    IFS='|' read -r key title wh <<<"$step"
    xdotool key "$key"
    e2e_expect_window "$title" "${wh%x*}" "${wh#*x}" 15
    e2e_log "$size: $key -> '$title' ${wh}"
    # The title shows at the first of the two switches; input that comes
    # before the second one has set the mouse up again is dropped.
    sleep 0.3
  done
  e2e_screenshot "$E2E_ART/last-$size.png"
  e2e_quit_by_question "$size"
  [ -s "$E2E_ERR" ] && e2e_fail "$size: the program wrote to its error stream"
  e2e_cleanup
}

# 640x480: best mode 2; F4 and F5 act as F3; F6 gives the standard sizes with
# the fixed titles (mode 1 becomes 640x480, mode 0 320x200) and back.
run_screen 640x480 "$T 640x480" 89 42 288 \
  "F1|$T0 320x250|320x250" "F2|$T 640x400|640x400" "F5|$T 640x480|640x480" \
  "F1|$T0 320x250|320x250" "F4|$T 640x480|640x480" "F6|$T 640x480-1|640x480" \
  "F2|$T 640x480-0|640x480" "F1|$T0 320x200|320x200" "F6|$T0 320x250|320x250"

# 800x600: best mode 3; F5 acts as F4.
run_screen 800x600 "$T 800x600" 89 42 392 \
  "F1|$T0 320x250|320x250" "F5|$T 800x600|800x600" "F3|$T 640x480|640x480" \
  "F2|$T 640x400|640x400" "F6|$T 640x480-0|640x480" "F4|$T 800x600|800x600" \
  "F6|$T 800x600|800x600"

# 1024x768: every mode; mode 3 is 800x648 until F6.
run_screen 1024x768 "$T 1024x768" 100 50 392 \
  "F4|$T 800x648|800x648" "F3|$T 640x480|640x480" "F1|$T0 320x250|320x250" \
  "F2|$T 640x400|640x400" "F5|$T 1024x768|1024x768" "F6|$T 1024x768|1024x768" \
  "F4|$T 800x600|800x600" "F6|$T 800x648|800x648"

# 1920x1080: the fitted modes grow with the screen; F6 then F3 gives the
# fixed title of the standard mode 2.
run_screen 1920x1080 "$T 1920x1080" 100 50 704 \
  "F3|$T 960x675|960x675" "F4|$T 1500x891|1500x891" "F1|$T0 320x250|320x250" \
  "F2|$T 640x400|640x400" "F6|$T 640x480-0|640x480" "F3|$T 640x480-1|640x480" \
  "F6|$T 960x675|960x675" "F5|$T 1920x1080|1920x1080"
e2e_log "PASS"
