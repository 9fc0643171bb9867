#!/usr/bin/env bash
# The wave editor in the real window, mode 4 (1024 x 768 on a screen of that
# size, client area at (0, 0)): after the start-up demonstration, 'f' opens
# the editor (grid in the animation area, orange frame in its panel), 'y'
# and a drag with the left button held draw a y curve, a key ends it, a
# click on "ok" (box 93) and 'e' leave. Back in the animation, the box of
# the current wave carries the "d" mark and the new wave moves.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

NAVY="0 0 140"
WHITE="255 255 255"
BROWN="140 100 40"
ORANGE="255 200 0"
ANIM_H=392
GX0=24 # the grid's left edge at ux 25
# Wave box i is in column i / 3 and row i % 3 of the grid of boxes (100 x 50
# each, 2 apart) under the animation area and its 12-row caption band.
box_x() { echo $(($1 / 3 * 102)); }
box_y() { echo $((404 + $1 % 3 * 52)); }
# Box 93 ("ok") inside the editor panel at (408, 404): (154, 104), 22 x 18.
OK_X=573
OK_Y=517


# lit_box FILE: the wave box drawn lit (taupe background): the current wave.
lit_box() {
  local i best=-1 most=0 n
  for i in $(seq 0 11); do
    n=$(e2e_count_colour "$1" "120 100 100" "$(box_x "$i")" "$(box_y "$i")" 100 50)
    if [ "$n" -gt "$most" ]; then
      most=$n
      best=$i
    fi
  done
  echo "$best"
}

# mark_mismatch FILE BOX: pixels of the 8 x 16 cell at (10, 1) of the box
# that contradict the glyph "d" of the 8x16 console font drawn in the lit
# wave box colours: a glyph point that is not green, or a background point
# that is neither taupe nor green (the green trace may cross the cell).
mark_mismatch() {
  /usr/bin/convert "$1" -crop "8x16+$(($(box_x "$2") + 10))+$(($(box_y "$2") + 1))" +repage \
    -depth 8 rgb:- |
    python3 -c '
import gzip, sys
font = gzip.open("/usr/share/consolefonts/default8x16.psf.gz").read()
assert font[0:2] == b"\x36\x04"
size = font[3]
glyph = font[4 + ord("d") * size: 4 + (ord("d") + 1) * size]
data = sys.stdin.buffer.read()
GREEN, TAUPE = (0, 200, 0), (120, 100, 100)
bad = 0
for y in range(16):
    for x in range(8):
        i = (y * 8 + x) * 3
        px = tuple(data[i:i + 3])
        if glyph[y] & (0x80 >> x):
            bad += px != GREEN
        else:
            bad += px not in (GREEN, TAUPE)
print(bad)'
}

shot() {
  sleep "${2:-0.5}"
  e2e_screenshot "$E2E_ART/$1.png"
}

e2e_start_x 1024x768
e2e_start_program
e2e_expect_window "KORVELANDE 5.4.2g RV 1024x768" 1024 768
[ "$E2E_CX $E2E_CY" = "0 0" ] || e2e_fail "the client area is not at (0, 0)"
xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true

e2e_wait_demo 100 50 392 "$E2E_ART/after-demo.png"
shot before 0
box=$(lit_box "$E2E_ART/before.png")
[ "$box" -ge 0 ] || e2e_fail "no wave box is lit (see before.png)"
before_mark=$(mark_mismatch "$E2E_ART/before.png" "$box")
e2e_log "before: current wave in box $box, its mark cell differs from \"d\" in $before_mark pixels"
[ "$before_mark" -gt 0 ] || e2e_fail "box $box shows a \"d\" before any wave was drawn"

xdotool key f
shot editor
grid=$(e2e_count_colour "$E2E_ART/editor.png" "$BROWN" 0 36 1024 1)
frame=$(e2e_count_colour "$E2E_ART/editor.png" "$ORANGE" 408 404 306 156)
e2e_log "editor: $grid brown grid pixels, $frame orange frame pixels"
[ "$grid" -gt 900 ] || e2e_fail "no grid in the animation area (see editor.png)"
[ "$frame" -gt 50 ] || e2e_fail "no orange frame in the editor panel (see editor.png)"

# y, then the left button held: the pointer is kept on its column while it
# rises and falls; a key ends the curve.
xdotool key y
sleep 0.3
xdotool mousemove "$GX0" 150 mousedown 1
sleep 1
xdotool mousemove 40 260
sleep 0.5
# While drawing: the title on the first row, the status under the grid.
e2e_screenshot "$E2E_ART/drawing.png"
title=$(e2e_count_colour "$E2E_ART/drawing.png" "128 128 128" 0 0 1024 16)
status=$(e2e_count_colour "$E2E_ART/drawing.png" "128 128 128" 0 361 1024 16)
e2e_log "drawing: $title title pixels, $status status pixels"
[ "$title" -gt 300 ] || e2e_fail "no title while drawing (see drawing.png)"
[ "$status" -gt 300 ] || e2e_fail "no status text while drawing (see drawing.png)"
sleep 0.5
xdotool mousemove 40 120
sleep 1
xdotool mouseup 1
sleep 0.1
xdotool key k
shot drawn
ink=$(e2e_count_colour "$E2E_ART/drawn.png" "$WHITE" "$GX0" 36 300 321)
e2e_log "drawn: $ink white curve pixels on the grid"
[ "$ink" -gt 40 ] || e2e_fail "no curve on the grid after the drag (see drawn.png)"
title=$(e2e_count_colour "$E2E_ART/drawn.png" "128 128 128" 0 361 1024 16)
[ "$title" -gt 100 ] || e2e_fail "no period text under the grid (see drawn.png)"

# ok (box 93) with a y curve only offers x, d and e; e leaves.
xdotool mousemove "$OK_X" "$OK_Y" click 1
sleep 0.3
xdotool key e
shot back 0.8
shot later 0.5

[ "$(lit_box "$E2E_ART/back.png")" = "$box" ] || e2e_fail "box $box is no longer lit (see back.png)"
mark=$(mark_mismatch "$E2E_ART/back.png" "$box")
e2e_log "back: box $box mark cell differs from \"d\" in $mark pixels"
[ "$mark" = 0 ] || e2e_fail "wave box $box does not show the \"d\" mark (see back.png)"
# The grid's top line (row 36, 977 points long) is gone; brown clock labels
# may cross that row here and there.
grid=$(e2e_count_colour "$E2E_ART/back.png" "$BROWN" 0 36 1024 1)
navy=$(e2e_count_colour "$E2E_ART/back.png" "$NAVY" 0 0 1024 "$ANIM_H")
[ "$grid" -lt 300 ] || e2e_fail "the grid is still shown after leaving (see back.png)"
[ "$navy" -gt 300000 ] || e2e_fail "the animation area is not back (see back.png)"
read -r s1 _ <<<"$(e2e_checksum "$E2E_ART/back.png" 0 0 1024 "$ANIM_H")"
read -r s2 _ <<<"$(e2e_checksum "$E2E_ART/later.png" 0 0 1024 "$ANIM_H")"
e2e_log "animation area $s1 then $s2"
[ "$s1" != "$s2" ] || e2e_fail "the animation does not move with the new wave"
kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "the program ended"
[ -s "$E2E_ERR" ] && e2e_fail "the program wrote to its error stream"
e2e_log "PASS"
