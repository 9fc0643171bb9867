#!/usr/bin/env bash
# Process CPU of the real program under Xvfb, all threads, over a window of
# seconds: animating at dly 1, paused ('p'), and iconified, at one screen
# size. Prints one line a case: "SIZE CASE PERCENT-OF-A-CORE".
#
#   bash bench/cpu_at_rest.sh <korvelande binary> [SIZE=1920x1080] [SECONDS=10] [CASES...]
#
# CASES: any of "run pause iconic dly250" (default: all). Needs Xvfb,
# openbox, xdotool, wmctrl and ImageMagick (the end-to-end packages).
set -uo pipefail
bin="$(realpath "$1")"
size="${2:-1920x1080}"
secs="${3:-10}"
shift $(($# < 3 ? $# : 3))
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(run pause iconic dly250)

art="$(mktemp -d)"
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_init "$bin" "$art"

# Box geometry of the largest mode (for the end of the demonstration).
case "$size" in
  640x480) box="89 42 288" ;;
  800x600) box="89 42 392" ;;
  *) h="${size#*x}"; box="100 50 $((h - 768 + 392))" ;;
esac

# CPU ticks (user + system, all threads) of a process.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

measure() {
  local what="$1" t0 t1 hz
  hz=$(getconf CLK_TCK)
  local pid
  pid=$(pgrep -P "$E2E_PROG_PID" | head -n 1)  # the program under its timeout
  [ -n "$pid" ] || e2e_fail "no program process under $E2E_PROG_PID"
  t0=$(ticks "$pid")
  sleep "$secs"
  t1=$(ticks "$pid")
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$secs" -v n="$size $what" \
    'BEGIN { printf "%s %.1f\n", n, 100 * (b - a) / hz / s }'
}

for c in "${cases[@]}"; do
  e2e_start_x "$size" openbox
  e2e_start_program
  e2e_wait_window '^KORVELANDE' 30
  read -r bw bh top <<<"$box"
  e2e_wait_demo "$bw" "$bh" "$top" "$E2E_ART/demo.png"
  xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true
  # The pointer off the window: its drawn arrow does not change the picture.
  xdotool mousemove 0 0
  case "$c" in
    run) ;;
    pause) xdotool key p ;;
    dly250) for _ in $(seq 25); do xdotool key --delay 0 W W W W W W W W W W; done ;;
    iconic) xdotool windowminimize --sync "$E2E_WID" 2>/dev/null || xdotool windowminimize "$E2E_WID" ;;
  esac
  sleep 1
  measure "$c"
  e2e_cleanup
done
rm -rf "$art"
