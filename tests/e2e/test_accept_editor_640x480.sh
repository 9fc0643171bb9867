#!/usr/bin/env bash
# The wave editor on a 640 x 480 screen (mode 2: animation area 640 x 288,
# wave boxes 89 x 42 from row 300). After the start-up demonstration 'f'
# shows the grid of the mode (ux 25, uy 20: 600 x 240 centred, axis at row
# 144), 'y' and a drag with the left button held draw a y curve of about one
# sine period (3 units long), a key ends it, 'o' (ok) and 'e' leave. Back in
# the animation the current slot's box carries the "d" mark and the new wave
# moves.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

W=640 H=288 TOP=288 BW=89 BH=42
UX=25 UY=20
GX=$(((W / UX - 1) * UX))
GY=$(((H / (2 * UY) - 1) * UY))
GX0=$(((W - GX) / 2))
YC=$((H / 2))
GTOP=$((YC - GY)) GBOTTOM=$((YC + GY))
STATUS_ROW=$((YC + GY + 5))
BROWN="140,100,40" WHITE="255,255,255" NAVY="0,0,140"
SLOT_BOX=1 # the current slot once the demonstration is over
read -r SX SY <<<"$(e2e_grid_box $SLOT_BOX $BW $BH $TOP)"

# count SHOT R,G,B X Y W H: pixels of that colour in the region.
count() { e2e_count_colour "$1" "${2//,/ }" "${@:3}"; }

# mark_mismatch SHOT: points of the 8 x 16 cell at (10, 1) of the slot's box
# that contradict the glyph "d" drawn green on taupe (the lit box); the green
# trace may cross the cell's background.
mark_mismatch() {
  /usr/bin/convert "$1" -crop "8x16+$((SX + 10))+$((SY + 1))" +repage -depth 8 rgb:- | python3 -c '
import gzip, sys
font = gzip.open("/usr/share/consolefonts/default8x16.psf.gz").read()
glyph = font[4 + ord("d") * 16:4 + ord("d") * 16 + 16]
d = sys.stdin.buffer.read()
GREEN, TAUPE = (0, 200, 0), (120, 100, 100)
bad = 0
for y in range(16):
    for x in range(8):
        px = tuple(d[(y * 8 + x) * 3:(y * 8 + x) * 3 + 3])
        bad += px != GREEN if glyph[y] & (0x80 >> x) else px not in (GREEN, TAUPE)
print(bad)'
}

shot() {
  sleep "${2:-0.5}"
  e2e_screenshot "$E2E_ART/$1.png"
}

e2e_start_x 640x480
e2e_start_program
e2e_expect_window "KORVELANDE 5.4.2g RV 640x480" 640 480
[ "$E2E_CX $E2E_CY" = "0 0" ] || e2e_fail "the client area is not at (0, 0)"

# The demonstration ends by setting the delay to 1.
e2e_wait_demo $BW $BH $TOP "$E2E_ART/after-demo.png"
sleep 0.3
shot before 0
lit=$(count "$E2E_ART/before.png" 120,100,100 "$SX" "$SY" $BW $BH)
[ "$lit" -gt 1000 ] || e2e_fail "box $SLOT_BOX is not lit after the demonstration (see before.png)"
m=$(mark_mismatch "$E2E_ART/before.png")
[ "$m" -gt 0 ] || e2e_fail "box $SLOT_BOX shows a \"d\" before any wave was drawn"
e2e_log "demonstration over; box $SLOT_BOX lit, no mark"

xdotool key f
shot editor
# The grid: its top line from gx0 to gx0 + gx, its outer columns, the axis.
n=$(count "$E2E_ART/editor.png" $BROWN 0 $GTOP $W 1)
[ "$n" = $((GX + 1)) ] || e2e_fail "grid top row $GTOP has $n brown points, not $((GX + 1)) (see editor.png)"
for x in $GX0 $((GX0 + GX)); do
  n=$(count "$E2E_ART/editor.png" $BROWN "$x" 0 1 $H)
  [ "$n" = $((2 * GY)) ] || e2e_fail "grid column $x has $n brown points, not $((2 * GY))"
done
n=$(count "$E2E_ART/editor.png" $BROWN 0 0 $((GX0)) $H)
n2=$(count "$E2E_ART/editor.png" $BROWN 0 $((GBOTTOM + 1)) $W $((H - GBOTTOM - 1)))
[ "$n$n2" = 00 ] || e2e_fail "brown points outside the grid ($n left, $n2 below)"
e2e_log "editor: grid ${GX}x$((2 * GY)) at ($GX0, $GTOP), axis row $YC"

# y, then the left button held at the axis: the first point, then one column
# every 40 ms at the pointer's height (the pointer is held on its column).
xdotool key y
sleep 0.3
xdotool mousemove $GX0 $YC mousedown 1
sleep 0.5
for k in $(seq 0 74); do
  y=$(awk -v k="$k" -v yc=$YC 'BEGIN { printf "%d", yc - 80 * sin(6.2832 * k / 75) }')
  xdotool mousemove $((GX0 + k)) "$y"
  sleep 0.03
  [ "$k" = 40 ] && e2e_screenshot "$E2E_ART/drawing.png"
done
xdotool mouseup 1
sleep 0.1
xdotool key k
shot drawn
status=$(e2e_text "$E2E_ART/drawing.png" $GX0 $STATUS_ROW 8)
[ "$status" = "Point x=" ] || e2e_fail "status under the grid while drawing reads '$status' (see drawing.png)"
ink=$(count "$E2E_ART/drawn.png" $WHITE $GX0 $GTOP $GX $((2 * GY + 1)))
period="$(e2e_text "$E2E_ART/drawn.png" $GX0 $STATUS_ROW 18)"
e2e_log "drawn: $ink curve points, '$period'"
[ "$ink" -gt 40 ] || e2e_fail "no curve on the grid after the drag (see drawn.png)"
case "$period" in "Wave Period = "[0-9].[0-9][0-9]) ;; *) e2e_fail "no period text (see drawn.png)" ;; esac
hi=$(count "$E2E_ART/drawn.png" $WHITE $GX0 $GTOP 200 $((YC - GTOP - 40)))
lo=$(count "$E2E_ART/drawn.png" $WHITE $GX0 $((YC + 40)) 200 $((GBOTTOM - YC - 40)))
[ "$hi" -gt 3 ] || e2e_fail "the curve does not rise ($hi high points)"
[ "$lo" -gt 3 ] || e2e_fail "the curve does not fall ($lo low points)"

xdotool key o
shot ok 0.3
xdotool key e
shot back 0.8
shot later 0.5

lit=$(count "$E2E_ART/back.png" 120,100,100 "$SX" "$SY" $BW $BH)
[ "$lit" -gt 1000 ] || e2e_fail "box $SLOT_BOX is no longer lit (see back.png)"
m=$(mark_mismatch "$E2E_ART/back.png")
e2e_log "back: box $SLOT_BOX mark cell differs from \"d\" in $m points"
[ "$m" = 0 ] || e2e_fail "box $SLOT_BOX does not show the \"d\" mark (see back.png)"
e2e_crop "$E2E_ART/back.png" "$SX" "$SY" $BW $BH "$E2E_ART/slot-box.png"
n=$(count "$E2E_ART/back.png" $BROWN 0 $GTOP $W 1)
navy=$(count "$E2E_ART/back.png" $NAVY 0 0 $W $H)
[ "$n" -lt 200 ] || e2e_fail "the grid is still shown after leaving (see back.png)"
[ "$navy" -gt 120000 ] || e2e_fail "the animation area is not back (see back.png)"
read -r s1 _ <<<"$(e2e_checksum "$E2E_ART/back.png" 0 0 $W $H)"
read -r s2 _ <<<"$(e2e_checksum "$E2E_ART/later.png" 0 0 $W $H)"
e2e_log "animation area $s1 then $s2"
[ "$s1" != "$s2" ] || e2e_fail "the animation does not move with the new wave"

e2e_quit_by_question
[ -s "$E2E_ERR" ] && e2e_fail "the program wrote to its error stream"
e2e_log "PASS"
