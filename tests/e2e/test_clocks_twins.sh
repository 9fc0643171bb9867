#!/usr/bin/env bash
# Clocks on the three strings and the S2 panel in the real window, mode 4
# (1024 x 768 on a screen of that size, client area at (0, 0)).
#
# The start-up demonstration leaves clocks on the strings and S2 shown. 'K'
# removes the clocks, 'T' hides S2, '=' copies S1 into it; then 'K' and 'T'
# again put the clocks back on all three strings and show the S2 panel.
# Checked on screenshots: grey clock ticks across the rest lines of S2 (row
# 98), S0 (196) and S1 (294), brown time labels above them, and the teal
# frame of the S2 panel (box 59 at x = 7 * (100 + 2) = 714, y = 392 + 12).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

GREY="128 128 128"
BROWN="140 100 40"
TEAL="0 150 150"
ROWS=(98 196 294)
PANEL_X=714
PANEL_Y=404
PANEL_W=100
PANEL_H=50


# shot NAME: a screenshot of the client area, once the picture has settled.
shot() {
  sleep 0.5
  e2e_screenshot "$E2E_ART/$1.png"
}

# clocks_on_rows FILE: "ticks labels" counted around each rest line, e.g.
# "40 120 38 110 41 130" for S2, S0 and S1.
clocks_on_rows() {
  local out="" y
  for y in "${ROWS[@]}"; do
    out+="$(e2e_count_colour "$1" "$GREY" 0 $((y - 3)) 1024 7) "
    out+="$(e2e_count_colour "$1" "$BROWN" 0 $((y - 80)) 1024 66) "
  done
  echo "$out"
}

panel_frame() { e2e_count_colour "$1" "$TEAL" "$PANEL_X" "$PANEL_Y" $((PANEL_W + 1)) 1; }

e2e_start_x 1024x768
e2e_start_program
e2e_expect_window "KORVELANDE 5.4.2g RV 1024x768" 1024 768
[ "$E2E_CX $E2E_CY" = "0 0" ] || e2e_fail "the client area is not at (0, 0)"
xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true

# Once the demonstration is over, check what it left.
e2e_wait_demo 100 50 392 "$E2E_ART/after-demo.png"
read -r -a c <<<"$(clocks_on_rows "$E2E_ART/after-demo.png")"
e2e_log "after the demonstration: ticks/labels S2 ${c[0]}/${c[1]} S0 ${c[2]}/${c[3]} S1 ${c[4]}/${c[5]}, panel frame $(panel_frame "$E2E_ART/after-demo.png")"

xdotool key --delay 100 K T equal
shot hidden
read -r -a h <<<"$(clocks_on_rows "$E2E_ART/hidden.png")"
hp=$(panel_frame "$E2E_ART/hidden.png")
e2e_log "after K T =: ticks/labels S2 ${h[0]}/${h[1]} S0 ${h[2]}/${h[3]} S1 ${h[4]}/${h[5]}, panel frame $hp"
for i in 0 1 2 3 4 5; do
  [ "${h[$i]}" -eq 0 ] || e2e_fail "clock pixels left after K removed the clocks (see hidden.png)"
done
[ "$hp" -eq 0 ] || e2e_fail "the S2 panel is still shown after T (see hidden.png)"

xdotool key --delay 100 K T
shot shown
read -r -a s <<<"$(clocks_on_rows "$E2E_ART/shown.png")"
sp=$(panel_frame "$E2E_ART/shown.png")
e2e_log "after K T: ticks/labels S2 ${s[0]}/${s[1]} S0 ${s[2]}/${s[3]} S1 ${s[4]}/${s[5]}, panel frame $sp"
names=("S2 ticks" "S2 time labels" "S0 ticks" "S0 time labels" "S1 ticks" "S1 time labels")
# The wave of the demonstration has two half-periods: five clocks a string.
# Their ticks are 7 pixels, partly under the rest line and the end ticks;
# each time label has a hundred pixels or more.
least=(8 300 8 300 8 300)
for i in 0 1 2 3 4 5; do
  [ "${s[$i]}" -ge "${least[$i]}" ] || e2e_fail "too few ${names[$i]}: ${s[$i]} (see shown.png)"
done
# The panel's top edge is teal over its whole width.
[ "$sp" -ge $((PANEL_W - 1)) ] || e2e_fail "S2 panel frame not on the screen: $sp teal pixels (see shown.png)"
e2e_crop "$E2E_ART/shown.png" 0 0 1024 470 "$E2E_ART/shown-top.png"

e2e_quit_by_question
e2e_log "PASS"
