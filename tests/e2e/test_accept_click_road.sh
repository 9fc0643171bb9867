#!/usr/bin/env bash
# The road of one click, mode 3 on an 800 x 600 screen (boxes 89 x 42, the
# panel from row 392): box 21 ("+" and the up arrow) in the v panel, box 12,
# steps the velocity of S1 by one relativistic step on a short click. Held
# down it is lit, steps once at once, again only after half a second and
# then every 25 ms; the v and b read-outs of box 12 follow, S1's string
# contracts by b (its rest line around it grows), and the release unlights
# the box and stops the steps.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

BW=89 BH=42 TOP=392
read -r PX PY <<<"$(e2e_grid_box 12 $BW $BH $TOP)"
SW=$((BW / 5 + 2)) SH=$((BH / 3 + 2))
G=$(((BH - 2 * SH) / 3))
Q=$(((BH - 4) / 3))
BX=$((PX + 2)) BY=$((PY + G)) # box 21 at (2, y1) in box 12
VX=$((PX + SW + 6 + 16))      # values after "v=" and "b="

# readout SHOT LINE_Y: the 6 cells of a box 12 value.
readout() { e2e_text "$1" "$VX" $((PY + $2)) 6; }
v1() { readout "$1" 1; }
b1() { readout "$1" $((2 * Q + 1)); }

# red_in_box21 SHOT: red pixels of the label cell of box 21 (lit: red).
red_in_box21() { e2e_count_colour "$1" "255 0 0" $((BX + 1)) $((BY + 1)) $((SW - 1)) $((SH - 1)); }

# rest_run SHOT: "ROW LENGTH" of S1's rest line outside its string, taken
# round the wound-up screen, or nothing when this picture does not show it
# plainly. A candidate is a circular run of white on a row of the lower half
# of the animation area (S0's rest line lies on its first row and is left
# out) holding two end ticks, columns white from two rows above to two
# below; the longest candidate wins and the ticks bound the length, not the
# run itself: near an end the curve may lie on the row for a few columns,
# more or fewer with the phase of the wave. A row white from edge to edge
# (the string flat on its rest line for an instant) tells nothing.
rest_run() {
  /usr/bin/convert "$1" -crop "800x$((TOP / 2))+0+$((TOP / 2))" +repage -depth 8 rgb:- |
    python3 -c '
import sys
w, h, y0 = 800, int(sys.argv[1]), int(sys.argv[2])
d = sys.stdin.buffer.read()
def white(x, y):
    i = (y * w + x % w) * 3
    return d[i:i + 3] == b"\xff\xff\xff"
def tick(x, y):
    return all(white(x, y + dy) for dy in (-2, -1, 0, 1, 2))
best = None  # (length between the ticks, row)
for y in range(2, h - 2):
    row = [white(x, y) for x in range(w)]
    if all(row) or not any(row):
        continue
    start = row.index(False)
    x = start + 1
    while x <= start + w:
        if not row[x % w]:
            x += 1
            continue
        first = x
        while row[x % w]:
            x += 1
        ticks = [t for t in range(first, x) if tick(t, y)]
        if len(ticks) >= 2 and (best is None or ticks[-1] - ticks[0] > best[0]):
            best = (ticks[-1] - ticks[0], y)
if best is None:
    sys.exit(1)
print(best[1] + y0, best[0] - 1)' $((TOP / 2)) $((TOP / 2))
}

# rest_line NAME: rest_run on a fresh screenshot $E2E_ART/NAME-K.png, a few
# tries 70 ms apart while the phase of the wave hides the line.
rest_line() {
  local k
  for k in 1 2 3 4 5 6; do
    e2e_screenshot "$E2E_ART/$1-$k.png"
    rest_run "$E2E_ART/$1-$k.png" && return 0
    sleep 0.07
  done
  return 1
}

num() { python3 -c 'import sys; print(float(sys.argv[1]))' "$1" 2>/dev/null || e2e_fail "read-out '$1' is not a number"; }
within() { python3 -c 'import sys; a, lo, hi = map(float, sys.argv[1:]); sys.exit(not lo <= a <= hi)' "$@"; }

e2e_start_x 800x600
e2e_start_program
e2e_expect_window "KORVELANDE 5.4.2g RV 800x600" 800 600
e2e_wait_demo $BW $BH $TOP "$E2E_ART/after-demo.png"
# Without clocks the rest lines carry nothing but the strings.
xdotool key K
sleep 0.3
e2e_screenshot "$E2E_ART/before.png"
v_a=$(num "$(v1 "$E2E_ART/before.png")")
b_a=$(num "$(b1 "$E2E_ART/before.png")")
out="$(rest_line rest-before)" || e2e_fail "no rest line in six pictures (see rest-before-*.png)"
read -r row run_a <<<"$out"
e2e_log "before: v1 $v_a b $b_a, S1 rest line on row $row, $run_a pixels beside the string"
[ "$(red_in_box21 "$E2E_ART/before.png")" = 0 ] || e2e_fail "box 21 is lit before any click"

# One short click: one step of dv = 0.02 added relativistically at v1 ~ 1
# (c = 5): (v1 + dv) / (1 + v1 dv / c^2) - v1 ~ 0.0192.
xdotool mousemove $((BX + SW / 2)) $((BY + SH / 2)) click 1
sleep 0.3
e2e_screenshot "$E2E_ART/click.png"
v_b=$(num "$(v1 "$E2E_ART/click.png")")
step=$(python3 -c "print(round($v_b - $v_a, 4))")
e2e_log "after one click: v1 $v_b (step $step)"
within "$step" 0.017 0.021 || e2e_fail "one click stepped v1 by $step, not one step"

# Held: one step at once, none more before 500 ms.
xdotool mousedown 1
sleep 0.15
e2e_screenshot "$E2E_ART/held-early.png"
v_c=$(num "$(v1 "$E2E_ART/held-early.png")")
lit=$(red_in_box21 "$E2E_ART/held-early.png")
e2e_log "held 0.15 s: v1 $v_c, $lit red pixels in box 21"
[ "$lit" -gt 50 ] || e2e_fail "box 21 is not lit while held (see held-early.png)"
within "$(python3 -c "print($v_c - $v_b)")" 0.017 0.021 ||
  e2e_fail "v1 went from $v_b to $v_c in the first 0.15 s of the hold, not one step"
sleep 2
e2e_screenshot "$E2E_ART/held.png"
xdotool mouseup 1
v_d=$(num "$(v1 "$E2E_ART/held.png")")
e2e_log "held 2.15 s: v1 $v_d"
# 1.65 s of repeats every 25 ms, at most one a pass.
within "$(python3 -c "print($v_d - $v_c)")" 0.2 4.9 ||
  e2e_fail "holding box 21 for 2 s took v1 from $v_c to $v_d: no repeats"
sleep 0.3
e2e_screenshot "$E2E_ART/released.png"
sleep 0.5
e2e_screenshot "$E2E_ART/later.png"
v_e=$(num "$(v1 "$E2E_ART/released.png")")
v_f=$(num "$(v1 "$E2E_ART/later.png")")
b_f=$(num "$(b1 "$E2E_ART/later.png")")
[ "$(red_in_box21 "$E2E_ART/released.png")" = 0 ] || e2e_fail "box 21 is still lit after the release"
[ "$v_e" = "$v_f" ] || e2e_fail "v1 still changes after the release: $v_e then $v_f"
# b read-out = sqrt(1 - v1^2 / c^2), to the 4 decimals shown.
within "$(python3 -c "import math; print(abs($b_f - math.sqrt(1 - $v_f ** 2 / 25)))")" 0 0.0002 ||
  e2e_fail "b read-out $b_f does not belong to v1 $v_f"
out="$(rest_line rest-later)" || e2e_fail "no rest line in six pictures (see rest-later-*.png)"
read -r row_f run_f <<<"$out"
# The string's length L = 800 - run scales with b.
want=$(python3 -c "print(round(800 - (800 - $run_a) * $b_f / $b_a))")
e2e_log "after the release: v1 $v_f b $b_f, rest line on row $row_f: $run_f pixels (about $want expected)"
[ "$row_f" = "$row" ] || e2e_fail "S1's rest line moved from row $row to $row_f"
within "$run_f" $((want - 3)) $((want + 3)) ||
  e2e_fail "S1's string did not contract by b: $run_f pixels of rest line, about $want expected"
kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "the program ended"
e2e_log "PASS"
