#!/usr/bin/env bash
# Clocks and the twins' return, mode 4 on a 1920 x 1080 screen (boxes
# 100 x 50, the panel from row 704, the S2 panel, box 59, at column 7).
# After the demonstration: 'K' twice (clocks off, the predefined set on),
# 'T' twice (S2 hidden, shown again where it was), '=' (S2 = S1), S2 sent
# ahead with 'V' presses, then a right click on the '=' box (62) starts the
# return: box 62 is lit while it runs, unlit when it is over, and then the
# S2 velocity read-out equals S1's.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

BW=100 BH=50 TOP=704
SW=$((BW / 5 + 2))
HU=$((BH / 4))
U3=$((SW + 6 + 2 * (SW + 2)))
read -r S1X S1Y <<<"$(e2e_grid_box 12 $BW $BH $TOP)"
S2X=$((7 * (BW + 2))) S2Y=$((TOP + 12))
# Box 62 inside box 59.
EX=$((S2X + U3 + (SW - 3) / 2 + 1)) EY=$((S2Y + (BH - HU) / 2 - 2))
EW=$(((SW - 3) / 2 + 2))

v1() { e2e_text "$1" $((S1X + SW + 6 + 16)) $((S1Y + 1)) 6; }
v2() { e2e_text "$1" $((S2X + SW + 6 + 16)) $((S2Y + 1)) 6; }
# red_in_62 SHOT: red (lit) pixels inside box 62.
red_in_62() { e2e_count_colour "$1" "255 0 0" $((EX + 1)) $((EY + 1)) $((EW - 1)) $((HU - 1)); }
# brown SHOT: pixels of the clock time labels in the animation area.
brown() { e2e_count_colour "$1" "140 100 40" 0 0 1920 "$TOP"; }

e2e_start_x 1920x1080
e2e_start_program
e2e_expect_window "KORVELANDE 5.4.2g RV 1920x1080" 1920 1080
e2e_wait_demo $BW $BH $TOP "$E2E_ART/after-demo.png"
# The pointer rests on the empty right of the panel.
xdotool mousemove 1500 900
xdotool key --delay 150 K
sleep 0.3
e2e_screenshot "$E2E_ART/no-clocks.png"
xdotool key --delay 150 K T
sleep 0.3
e2e_screenshot "$E2E_ART/s2-hidden.png"
xdotool key --delay 150 T equal
sleep 0.3
e2e_screenshot "$E2E_ART/copied.png"
c0=$(brown "$E2E_ART/no-clocks.png")
c1=$(brown "$E2E_ART/copied.png")
e2e_log "clock label pixels: $c0 after K, $c1 after K again"
[ "$c0" = 0 ] || e2e_fail "clock labels left after K (see no-clocks.png)"
[ "$c1" -gt 1000 ] || e2e_fail "no clocks after the second K (see copied.png)"
p_hidden=$(v2 "$E2E_ART/s2-hidden.png")
[ "$p_hidden" != "$(v2 "$E2E_ART/copied.png")" ] || e2e_fail "the S2 panel shows while S2 is hidden"
a=$(v1 "$E2E_ART/copied.png") b=$(v2 "$E2E_ART/copied.png")
e2e_log "after '=': v1 '$a', v2 '$b'"
[ "$a" = "$b" ] || e2e_fail "after '=' v2 reads '$b', v1 '$a'"

xdotool key --delay 40 V V V V V V V V V V V V
sleep 0.5
e2e_screenshot "$E2E_ART/ahead.png"
a=$(v1 "$E2E_ART/ahead.png") b=$(v2 "$E2E_ART/ahead.png")
e2e_log "S2 sent ahead: v1 '$a', v2 '$b'"
python3 -c "import sys; sys.exit(not float('$b') > float('$a') + 0.15)" ||
  e2e_fail "12 V presses did not speed S2 up: v1 '$a', v2 '$b'"
sleep 1 # S2 draws away

xdotool mousemove $((EX + EW / 2)) $((EY + HU / 2)) click 3 mousemove 1500 900
sleep 0.2
e2e_screenshot "$E2E_ART/returning.png"
lit=$(red_in_62 "$E2E_ART/returning.png")
e2e_log "right click on '=': $lit red pixels in box 62, v2 '$(v2 "$E2E_ART/returning.png")'"
[ "$lit" -gt 20 ] || e2e_fail "box 62 is not lit while the return runs (see returning.png)"
for n in $(seq 81); do
  [ "$n" -le 80 ] || e2e_fail "the return did not end within 40 s (see end.png)"
  sleep 0.5
  e2e_screenshot "$E2E_ART/end.png"
  [ "$(red_in_62 "$E2E_ART/end.png")" = 0 ] && break
done
a=$(v1 "$E2E_ART/end.png") b=$(v2 "$E2E_ART/end.png")
e2e_log "return over: v1 '$a', v2 '$b'"
[ "$a" = "$b" ] || e2e_fail "after the return v2 reads '$b', v1 '$a' (see end.png)"
# Both red points at the same S0 distance (within the rounding): the values after the two
# 20-character distance labels (8 x 8 font, row TOP + 2).
d1=$(e2e_text "$E2E_ART/end.png" $((3 * BW + BW / 2 + 2 + 160)) $((TOP + 2)) 6 --font 8)
d2=$(e2e_text "$E2E_ART/end.png" $((6 * BW + BW / 3 + 2 + 160)) $((TOP + 2)) 6 --font 8)
e2e_log "red-point distances: S1 '$d1', S2 '$d2'"
# The return ends within 0.005; the values show two decimals.
python3 -c "import sys; sys.exit(not abs(float('$d1') - float('$d2')) < 0.015)" 2>/dev/null ||
  e2e_fail "red points apart after the return: '$d1' and '$d2'"
kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "the program ended"
e2e_log "PASS"
