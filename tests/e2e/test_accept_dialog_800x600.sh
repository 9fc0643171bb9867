#!/usr/bin/env bash
# The console settings dialog from mode 3 (an 800 x 600 screen): the
# program's standard output on a pseudo-terminal with a UTF-8 locale, the
# answers typed in the graphics window. '*' switches to mode 1 (640 x 400)
# before asking; o, Enter (ux kept), 2.5 (c), Enter, Enter (v1, v2 kept),
# 0.01 (dv). The console shows the French texts in UTF-8, the limits of the
# velocities follow the new c, and the c read-out of box 12 (line 1, 8x8
# font) shows 2.500. A second '*' reports c and dv as set.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

LOG="$E2E_ART/console.log"
BW=89 BH=42 TOP1=255 # mode 1
read -r PX PY <<<"$(e2e_grid_box 12 $BW $BH $TOP1)"
# Line 1 of box 12: the label "c=" in the 8x16 font at (sw + 6, q + 1), the
# value after it in the 8x8 font, centred on the label's rows.
Q=$(((BH - 4) / 3))
C_X=$((PX + BW / 5 + 2 + 6)) C_Y=$((PY + Q + 1))
V_X=$((C_X + 16)) V_Y=$((C_Y + 4))

# label_mismatch SHOT X Y: points of the first q rows of the two 8x16 cells at
# (X, Y) that differ from "c=" in grey (the next line's cells overlap the
# last rows).
label_mismatch() {
  /usr/bin/convert "$1" -crop "16x${Q}+$2+$3" +repage -depth 8 rgb:- | python3 -c '
import gzip, sys
font = gzip.open("/usr/share/consolefonts/default8x16.psf.gz").read()
d = sys.stdin.buffer.read()
bad = 0
for y in range(len(d) // 48):
    for k, ch in enumerate("c="):
        bits = font[4 + ord(ch) * 16 + y]
        for x in range(8):
            grey = d[(y * 16 + k * 8 + x) * 3:(y * 16 + k * 8 + x) * 3 + 3] == bytes((128,) * 3)
            bad += grey != bool(bits & (0x80 >> x))
print(bad)'
}

log_has() { e2e_log_has "$LOG" "$@"; }

e2e_start_x 800x600
e2e_start_program_on_pty "$LOG"

e2e_expect_window "KORVELANDE 5.4.2g RV 800x600" 800 600
# The demonstration ends by setting the delay to 1 (box 16, mode 3).
e2e_wait_demo $BW $BH 392 "$E2E_ART/after-demo.png"
sleep 0.3
[ -s "$LOG" ] && e2e_fail "console output before the dialog: $(head -c 200 "$LOG")"

xdotool key asterisk
log_has "Voulez-vous modifier ? (o/n)" 20 || e2e_fail "no dialog question on the console"
e2e_expect_window "KORVELANDE 5.4.2g RV 640x400" 640 400 15
cx=$E2E_CX cy=$E2E_CY
e2e_log "dialog in the mode 1 window at ($cx, $cy)"
sleep 0.3
e2e_screenshot "$E2E_ART/dialog.png"

xdotool key --delay 80 o Return Return 2 period 5 Return Return Return 0 period 0 1 Return
log_has "dv=?0.01"$'\r\n' 20 || e2e_fail "the dialog did not take its answers (see console.log)"
sleep 0.5
kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "the program ended after the dialog"

for text in "Au départ: c=5 . Unité ux sur ox 25 pts. dv=0.02 ." "Valeur  de  c= 5" \
  "Valeur     dv= 0.02" "dv: accélération (variation progressive de vitesses.)" \
  "Voulez-vous modifier ? (o/n)o" "Taper 'Entrée' pour laisser la valeur inchangée?" \
  "Une vitesse inchangée qui dépasse le nouveau c est ramenée à zéro." \
  "9< Ux <101 Ux=?"$'\r\n' "0.5<= c <=17    c=?2.5"$'\r\n' "-2.5<v1<2.5  v1=?"$'\r\n' \
  "-2.5<v2<2.5  v2=?"$'\r\n' "0< dv <= 0.04    dv=?0.01"$'\r\n'; do
  grep -qF -- "$text" "$LOG" || e2e_fail "console log lacks '$text' (see console.log)"
done
if LC_ALL=C grep -q $'[\x82\x85\x88]' "$LOG"; then e2e_fail "a CP437 byte reached the UTF-8 terminal"; fi
iconv -f UTF-8 -t UTF-8 "$LOG" >/dev/null 2>&1 || e2e_fail "the console log is not valid UTF-8"

e2e_expect_window "KORVELANDE 5.4.2g RV 640x400" 640 400 15
e2e_screenshot "$E2E_ART/after-dialog.png"
e2e_crop "$E2E_ART/after-dialog.png" "$cx" "$cy" 640 400 "$E2E_ART/client.png"
label="$(label_mismatch "$E2E_ART/after-dialog.png" $((cx + C_X)) $((cy + C_Y)))"
got="$(e2e_text "$E2E_ART/after-dialog.png" $((cx + V_X)) $((cy + V_Y)) 6 --font 8)"
e2e_log "box 12 line 1: label differs from 'c=' in $label points, value '$got'"
[ "$label" = 0 ] || e2e_fail "box 12 line 1 is not labelled 'c=' ($label points differ, see client.png)"
[ "$got" = "2.500 " ] || e2e_fail "the c read-out reads '$got', not '2.500' (see client.png)"

# The dialog again: the current values as set, then n leaves it unchanged.
: >"$LOG"
xdotool key asterisk
log_has "Voulez-vous modifier ? (o/n)" 20 || e2e_fail "no dialog question the second time"
for text in "Valeur  de  c= 2.5"$'\r\n' "Valeur     dv= 0.01"$'\r\n'; do
  grep -qF -- "$text" "$LOG" || e2e_fail "second dialog lacks '$text' (see console.log)"
done
xdotool key --delay 80 n Return
sleep 0.8
e2e_screenshot "$E2E_ART/after-second.png"
got="$(e2e_text "$E2E_ART/after-second.png" $((cx + V_X)) $((cy + V_Y)) 6 --font 8)"
[ "$got" = "2.500 " ] || e2e_fail "after 'n' the c read-out reads '$got'"

e2e_quit_by_question
e2e_log "PASS"
