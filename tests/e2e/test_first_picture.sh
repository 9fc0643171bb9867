#!/usr/bin/env bash
# The first picture of the real program on two screens: the window opens in
# the largest mode that fits, with that mode's title and client size, and
# shows the navy animation area of the mode's H rows with white rest lines
# and strings and red points above the control panel.
#
# The start-up demonstration moves the strings for its 313 passes, so only
# what stays true throughout is checked, after it has had time to finish.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# check_picture PNG X Y W H ANIM_H: the client area's pixels.
check_picture() {
  local png="$1" x="$2" y="$3" w="$4" h="$5" anim="$6"
  /usr/bin/convert "$png" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 rgb:- |
    python3 -c '
import sys
w, h, anim = (int(a) for a in sys.argv[1:4])
data = sys.stdin.buffer.read()
if len(data) != w * h * 3:
    sys.exit("client area is %d bytes, expected %d" % (len(data), w * h * 3))
def px(x, y):
    i = (y * w + x) * 3
    return tuple(data[i:i + 3])
NAVY, WHITE, RED, NIGHT = (0, 0, 140), (255, 255, 255), (255, 0, 0), (0, 0, 60)
counts = {}
rest_rows = []
for y in range(anim):
    row = [px(x, y) for x in range(w)]
    for c in (NAVY, WHITE, RED):
        counts[c] = counts.get(c, 0) + row.count(c)
    # A rest line is flat: a long run of white on one row.
    if row.count(WHITE) >= w // 8:
        rest_rows.append(y)
others = anim * w - counts[NAVY] - counts[WHITE] - counts[RED]
problems = []
if counts[NAVY] < anim * w * 0.85:
    problems.append("animation area is %d of %d pixels navy" % (counts[NAVY], anim * w))
if len(rest_rows) < 2:
    problems.append("rest lines on rows %s (want at least two rows)" % rest_rows)
if counts[RED] < 10:
    problems.append("only %d red pixels (red points and ticks)" % counts[RED])
# Grey labels and clocks may be there; nothing else.
if others > anim * w * 0.05:
    problems.append("%d pixels of other colours in the animation area" % others)
if px(w - 1, anim - 1) != NAVY:
    problems.append("last animation row is %s, not navy" % (px(w - 1, anim - 1),))
if px(w - 1, anim) != NIGHT:
    problems.append("first panel row is %s, not the panel background" % (px(w - 1, anim),))
print("rest-line rows %s, red %d, white %d" % (rest_rows, counts[RED], counts[WHITE]))
if problems:
    sys.exit("; ".join(problems))
' "$w" "$h" "$anim"
}

for screen in "1024x768 1024 768 392 100 50" "800x600 800 600 392 89 42"; do
  read -r size w h anim bw bh <<<"$screen"
  title="KORVELANDE 5.4.2g RV ${w}x${h}"
  e2e_start_x "$size"
  e2e_start_program
  e2e_wait_window "^${title}\$" 30
  read -r cx cy cw ch <<<"$(e2e_client_geometry "$E2E_WID")"
  e2e_log "$size: '$title' client ${cw}x${ch} at ($cx, $cy)"
  [ "$cw $ch" = "$w $h" ] || e2e_fail "$size: client area ${cw}x${ch}, not ${w}x${h}"
  # The mode fills the screen, so the window sits at its corner.
  [ "$cx $cy" = "0 0" ] || e2e_fail "$size: client area at ($cx, $cy), not (0, 0)"

  e2e_wait_demo "$bw" "$bh" "$anim" "$E2E_ART/after-demo-$size.png"
  shot="$E2E_ART/first_picture_${size}.png"
  e2e_screenshot "$shot"
  report="$(check_picture "$shot" "$cx" "$cy" "$cw" "$ch" "$anim" 2>&1)" ||
    e2e_fail "$size: $report (see $shot)"
  e2e_log "$size: $report"
  [ -s "$E2E_ERR" ] && e2e_fail "$size: the program wrote to its error stream"
  e2e_cleanup
done
e2e_log "PASS"
