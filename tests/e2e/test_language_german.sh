#!/usr/bin/env bash
# The program in German chosen by the locale alone: LANG=de_DE.UTF-8 with
# LC_ALL, LC_MESSAGES, LANGUAGE and KORVELANDE_LANG unset, on a terminal, on a
# 1024 x 768 screen (mode 4). The help pane (just below the third row of
# boxes: 392 + 18 + 3 * 50 = 560) starts with the German help line 0, read
# glyph by glyph off a screenshot; '*' asks the German questions on the
# console (umlauts arrive as UTF-8) and takes the German yes, 'j'; the value
# typed (c = 4) reaches the program, whose next dialog shows it.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

LOG="$E2E_ART/console.log"
Y0=$((392 + 18 + 3 * 50))
L0="Die Lorentz-Formeln, gedeutet in der klassischen Mechanik der Wellen."
L1="Version 5.4.2g.W. Quadrivel."

e2e_start_x 1024x768
unset LC_MESSAGES
E2E_LOCALE=de_DE.UTF-8 E2E_LC_ALL= KORVELANDE_LANG= LANGUAGE= e2e_start_program_on_pty "$LOG"
e2e_wait_window '^KORVELANDE' 30
xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true
e2e_wait_demo 100 50 392 "$E2E_ART/after-demo.png"
read -r cx cy _ _ <<<"$(e2e_client_geometry "$E2E_WID")"

line() { e2e_text "$1" "$cx" $((cy + Y0 + 16 * $2)) 128 | sed 's/ *$//'; }
a="$(line "$E2E_ART/after-demo.png" 0)" b="$(line "$E2E_ART/after-demo.png" 1)"
[ "$a" = "$L0" ] || e2e_fail "the pane's first line reads '$a' (see after-demo.png)"
[ "$b" = "$L1" ] || e2e_fail "the pane's second line reads '$b' (see after-demo.png)"
e2e_log "help: '$a' / '$b'"

xdotool key asterisk
e2e_log_has "$LOG" "Möchten Sie etwas ändern ? (j/n)" 20 || e2e_fail "no German question on the console"
e2e_wait_window '^KORVELANDE 5.4.2g RV 640x400$' 15
xdotool key --delay 80 j Return Return 4 Return Return Return Return
e2e_log_has "$LOG" "dv=?"$'\r\n' 20 || e2e_fail "the dialog did not take its answers (see console.log)"
for text in "Beim Start: c=5 . Einheit ux auf ox 25 Pkt. dv=0.02 ." "Einheit auf ox = 25 Bildpunkte" \
  "Möchten Sie etwas ändern ? (j/n)j" "'Eingabe' drücken, um einen Wert unverändert zu lassen." \
  "0.5<= c <=17    c=?4" "-4<v1<4  v1=?"; do
  grep -qF -- "$text" "$LOG" || e2e_fail "console log lacks '$text' (see console.log)"
done
if grep -q "Voulez-vous\|Do you want" "$LOG"; then e2e_fail "another language on the German console (see console.log)"; fi

e2e_quit_by_question "LANG=de_DE.UTF-8"
e2e_log "PASS"
