#!/usr/bin/env bash
# The console settings dialog in the real program: its standard output on a
# pseudo-terminal with a UTF-8 locale, its answers typed in the graphics
# window. From mode 4 (a 1024 x 768 screen) '*' switches to mode 1
# (640 x 400 at (50, 50)) and asks on the console; the answers o, Enter,
# Enter (ux kept), 4 (c), Enter, Enter, Enter set c = 4, which the c read-out
# then shows: box 12, line 1, in the 8 x 8 font at client point (405, 284),
# grey on the panel's background.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

LOG="$E2E_ART/console.log"
FONT8="/usr/share/consolefonts/cp865-8x8.psf.gz"
[ -r "$FONT8" ] || e2e_fail "no 8x8 console font at $FONT8 (package console-data)"

log_has() { e2e_log_has "$LOG" "$@"; }

e2e_start_x 1024x768
e2e_start_program_on_pty "$LOG"

e2e_wait_window '^KORVELANDE' 30
xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true
# The start-up demonstration (313 passes) takes the keys of the pass until
# it ends.
e2e_wait_demo 100 50 392 "$E2E_ART/after-demo.png"
[ -s "$LOG" ] && e2e_fail "console output before the dialog: $(head -c 200 "$LOG")"

xdotool key asterisk
log_has "Voulez-vous modifier ? (o/n)" 20 || e2e_fail "no dialog question on the console"
e2e_wait_window '^KORVELANDE 5.4.2g RV 640x400$' 15
read -r cx cy cw ch <<<"$(e2e_client_geometry "$E2E_WID")"
e2e_log "mode 1 window ${cw}x${ch} at ($cx, $cy)"
[ "$cw $ch" = "640 400" ] || e2e_fail "the dialog runs in a ${cw}x${ch} window, not mode 1"

xdotool key --delay 80 o Return Return 4 Return Return Return Return
log_has "dv=?"$'\r\n' 20 || e2e_fail "the dialog did not take its answers (see console.log)"
sleep 0.5
kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "the program ended after the dialog"

# The console shows the texts as UTF-8, the answer echoed.
for text in "Unité ux sur ox 25 pts." "Unité sur ox = 25 points graphiques" \
  "Voulez-vous modifier ? (o/n)o" "Taper 'Entrée' pour laisser la valeur inchangée?" \
  "0.5<= c <=17    c=?4" "-4<v1<4  v1=?"; do
  grep -qF -- "$text" "$LOG" || e2e_fail "console log lacks '$text' (see console.log)"
done
if LC_ALL=C grep -q $'\x82' "$LOG"; then e2e_fail "a CP437 byte reached the UTF-8 terminal"; fi

e2e_screenshot "$E2E_ART/after-dialog.png"
e2e_crop "$E2E_ART/after-dialog.png" "$cx" "$cy" "$cw" "$ch" "$E2E_ART/client.png"
/usr/bin/convert "$E2E_ART/after-dialog.png" -crop "48x8+$((cx + 405))+$((cy + 284))" +repage \
  -depth 8 rgb:- | python3 -c '
import gzip, sys
font = gzip.open(sys.argv[1]).read()
assert font[0:2] == b"\x36\x04" and font[3] == 8, "not an 8x8 PSF1 font"
glyphs = font[4:]  # no Unicode table: glyphs in code-page order
data = sys.stdin.buffer.read()
GREY, NIGHT = (128, 128, 128), (0, 0, 60)
text = "4.000 "
bad = 0
for y in range(8):
    for k, ch in enumerate(text):
        bits = glyphs[ord(ch) * 8 + y]
        for x in range(8):
            want = GREY if bits & (0x80 >> x) else NIGHT
            i = (y * 48 + k * 8 + x) * 3
            if tuple(data[i:i + 3]) != want:
                bad += 1
print(bad)
sys.exit(1 if bad else 0)' "$FONT8" || e2e_fail "the c read-out does not show 4.000 (see client.png)"

e2e_quit_by_question
e2e_log "PASS"
