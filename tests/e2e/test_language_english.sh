#!/usr/bin/env bash
# The program in English: KORVELANDE_LANG=en, on a terminal in a UTF-8
# locale, on a 1024 x 768 screen (mode 4). The help pane (just below the
# third row of boxes: 392 + 18 + 3 * 50 = 560) starts with the English help
# line 0, read glyph by glyph off a screenshot; '*' asks the English
# questions on the console and takes the English yes, 'y'; the values typed
# (c = 4) reach the program. Then without KORVELANDE_LANG, in the locale
# en_GB.UTF-8: English again.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

LOG="$E2E_ART/console.log"
Y0=$((392 + 18 + 3 * 50))
L0="The Lorentz formulas read in the classical mechanics of waves."
L1="Version 5.4.2g.W. Quadrivel."

e2e_start_x 1024x768
KORVELANDE_LANG=en e2e_start_program_on_pty "$LOG"
e2e_wait_window '^KORVELANDE' 30
xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true
e2e_wait_demo 100 50 392 "$E2E_ART/after-demo.png"
read -r cx cy _ _ <<<"$(e2e_client_geometry "$E2E_WID")"

# line SHOT N: the 128 cells of pane line N, trailing blanks dropped.
line() { e2e_text "$1" "$cx" $((cy + Y0 + 16 * $2)) 128 | sed 's/ *$//'; }
expect_help() { # SHOT
  local a b
  a="$(line "$1" 0)" b="$(line "$1" 1)"
  [ "$a" = "$L0" ] || e2e_fail "the pane's first line reads '$a' (see $1)"
  [ "$b" = "$L1" ] || e2e_fail "the pane's second line reads '$b' (see $1)"
  e2e_log "help: '$a' / '$b'"
}
expect_help "$E2E_ART/after-demo.png"

xdotool key asterisk
e2e_log_has "$LOG" "Do you want to change them ? (y/n)" 20 || e2e_fail "no English question on the console"
e2e_wait_window '^KORVELANDE 5.4.2g RV 640x400$' 15
xdotool key --delay 80 y Return Return 4 Return Return Return Return
e2e_log_has "$LOG" "dv=?"$'\r\n' 20 || e2e_fail "the dialog did not take its answers (see console.log)"
for text in "At start: c=5 . Unit ux on ox 25 pts. dv=0.02 ." "Unit on ox = 25 graphics points" \
  "Do you want to change them ? (y/n)y" "Press 'Enter' to leave a value unchanged." \
  "0.5<= c <=17    c=?4" "-4<v1<4  v1=?"; do
  grep -qF -- "$text" "$LOG" || e2e_fail "console log lacks '$text' (see console.log)"
done
if grep -q "Voulez-vous\|Unité" "$LOG"; then e2e_fail "French on the English console (see console.log)"; fi

e2e_quit_by_question "KORVELANDE_LANG=en"

# The locale alone (an empty variable counts as unset).
E2E_LOCALE=en_GB.UTF-8 KORVELANDE_LANG= LANGUAGE= e2e_start_program_on_pty "$E2E_ART/console-locale.log"
e2e_wait_window '^KORVELANDE' 30
xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true
e2e_wait_demo 100 50 392 "$E2E_ART/locale-after-demo.png"
read -r cx cy _ _ <<<"$(e2e_client_geometry "$E2E_WID")"
expect_help "$E2E_ART/locale-after-demo.png"
e2e_quit_by_question "LC_ALL=en_GB.UTF-8"
e2e_log "PASS"
