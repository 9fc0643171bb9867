#!/usr/bin/env bash
# Process CPU of the real program under Xvfb with a window manager (user +
# system time of all its threads, in % of one core, over SECONDS), after the
# start-up demonstration: animating at dly 1, paused ('p'), iconified, and
# optionally at dly 250 (the largest); at each screen size; optionally
# beside an older build, measured in the same run with the rounds
# alternating, so that both columns come from one machine under one load.
# Prints the medians of the rounds against their targets, and new/old.
#
#   bash bench/cpu_at_rest.sh [OPTIONS] BINARY [OLD_BINARY]
#     --sizes LIST    screen sizes (default 1920x1080,1024x768)
#     --seconds N     seconds a figure (default 10)
#     --rounds N      rounds (default 3)
#     --cases LIST    of run,pause,iconic,dly250 (default run,pause,iconic),
#                     measured in that order in one start of the program
#
# Needs Xvfb, openbox, xdotool, x11-utils and ImageMagick (the end-to-end
# packages). One round takes about (5 + 11 x cases) s a size and a build.
set -uo pipefail

usage() {
  sed -n '10,15p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

sizes="1920x1080,1024x768" secs=10 rounds=3 cases="run,pause,iconic"
bins=()
while [ $# -gt 0 ]; do
  case "$1" in
    --sizes | --seconds | --rounds | --cases)
      [ $# -ge 2 ] || usage
      case "$1" in
        --sizes) sizes="$2" ;;
        --seconds) secs="$2" ;;
        --rounds) rounds="$2" ;;
        --cases) cases="$2" ;;
      esac
      shift 2
      ;;
    -h | --help) usage ;;
    -*) echo "cpu_at_rest.sh: unknown option $1" >&2; usage ;;
    *) bins+=("$1"); shift ;;
  esac
done
[ ${#bins[@]} -ge 1 ] && [ ${#bins[@]} -le 2 ] || usage
if [[ "${bins[1]:-}" =~ ^[0-9]+x[0-9]+$ ]]; then
  echo "cpu_at_rest.sh: the second argument is an older binary; sizes go with --sizes" >&2
  usage
fi
for s in ${sizes//,/ }; do
  [[ "$s" =~ ^[0-9]+x[0-9]+$ ]] || { echo "cpu_at_rest.sh: not a screen size: $s" >&2; exit 2; }
done
[[ "$secs" =~ ^[0-9]+$ ]] && [ "$secs" -gt 0 ] || { echo "cpu_at_rest.sh: --seconds: $secs" >&2; exit 2; }
[[ "$rounds" =~ ^[0-9]+$ ]] && [ "$rounds" -gt 0 ] || { echo "cpu_at_rest.sh: --rounds: $rounds" >&2; exit 2; }
ordered=()
for c in run pause iconic dly250; do
  case ",$cases," in *",$c,"*) ordered+=("$c") ;; esac
done
for c in ${cases//,/ }; do
  case "$c" in run | pause | dly250 | iconic) ;; *) echo "cpu_at_rest.sh: unknown case $c" >&2; exit 2 ;; esac
done
[ ${#ordered[@]} -gt 0 ] || usage
names=(new old)
for i in "${!bins[@]}"; do
  [ -x "${bins[$i]}" ] || { echo "cpu_at_rest.sh: not an executable: ${bins[$i]}" >&2; exit 2; }
  bins[i]="$(realpath "${bins[$i]}")"
done

art="$(mktemp -d)"
results="$art/results"
: >"$results"
# shellcheck source=../tests/e2e/lib.sh
source "$(dirname "$0")/../tests/e2e/lib.sh"
# shellcheck disable=SC2034  # read by lib.sh
E2E_NAME=cpu_at_rest
e2e_init "${bins[0]}" "$art"
trap 'e2e_cleanup; rm -rf "$art"' EXIT
hz=$(getconf CLK_TCK)

# CPU ticks (user + system, all threads) of a process.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# A digest of the whole screen, to tell a moving picture from a still one.
screen_sum() { import -window root -depth 8 rgb:- | md5sum; }

# measure PID SIZE SIDE CASE: the process's CPU over the window of seconds.
measure() {
  local pid="$1" t0 t1
  t0=$(ticks "$pid")
  sleep "$secs"
  t1=$(ticks "$pid")
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$secs" -v n="$2 $3 $4" \
    'BEGIN { printf "%s %.2f\n", n, 100 * (b - a) / hz / s }' | tee -a "$results" >&2
}

# wait_delay WANT SECONDS: waits until box 16 reads "dly=WANT" (the end of
# the demonstration reads dly=1), in the client area where openbox put it.
# BOX16 is "X Y" of the box's value on the screen.
BOX16=""
wait_delay() {
  local want read
  want="$(printf '%-8s' "dly=$1")"
  for _ in $(seq $(($2 * 5))); do
    kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "the program ended"
    e2e_screenshot "$E2E_ART/delay.png"
    # shellcheck disable=SC2086  # X Y
    read="$(e2e_text "$E2E_ART/delay.png" $BOX16 8)"
    [ "$read" = "$want" ] && return 0
    sleep 0.2
  done
  e2e_fail "box 16 reads '$read', not '$want', after $2 s (see delay.png)"
}

# one_run SIZE SIDE: one start of the program, every case measured in turn.
one_run() {
  local size="$1" side="$2" h bw=100 bh=50 top pid c a b cx cy bx by
  E2E_BIN="${bins[$side]}"
  h="${size#*x}"
  case "$size" in
    640x480) bw=89 bh=42 top=288 ;;
    800x600) bw=89 bh=42 top=392 ;;
    *) top=$((h - 768 + 392)) ;;
  esac
  e2e_start_x "$size" openbox
  e2e_start_program
  e2e_wait_window '^KORVELANDE' 30
  read -r cx cy _ _ <<<"$(e2e_client_geometry "$E2E_WID")"
  read -r bx by <<<"$(e2e_grid_box 16 "$bw" "$bh" "$top")"
  BOX16="$((cx + bx + bw / 5 + 8)) $((cy + by + (bh - 16) / 2))"
  wait_delay 1 30
  # The panel shows the end at once; let the animation catch up.
  sleep 0.3
  xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true
  # The pointer off the window: its drawn arrow does not change the picture.
  xdotool mousemove 0 0
  pid=$(pgrep -P "$E2E_PROG_PID" | head -n 1)  # the program under its timeout
  [ -n "$pid" ] || e2e_fail "no program process under $E2E_PROG_PID"
  for c in "${ordered[@]}"; do
    case "$c" in
      run) ;;
      pause) xdotool key p ;;
      dly250)
        # After the iconified case: the window shown again (a --sync
        # activation of an iconified window can wait for ever).
        if xprop -id "$E2E_WID" WM_STATE | grep -q Iconic; then
          xdotool windowactivate "$E2E_WID" 2>/dev/null
          for _ in $(seq 100); do
            xprop -id "$E2E_WID" WM_STATE | grep -q Normal && break
            sleep 0.05
          done
          xprop -id "$E2E_WID" WM_STATE | grep -q Normal || e2e_fail "the window is not shown again"
        fi
        for _ in $(seq 25); do xdotool key --delay 0 W W W W W W W W W W; done
        # One key a pass (a pass of up to 250 ms); 250 is the largest delay.
        wait_delay 250 90
        ;;
      iconic)
        xdotool windowminimize --sync "$E2E_WID" 2>/dev/null || xdotool windowminimize "$E2E_WID"
        ;;
    esac
    sleep 1
    # What is measured is what the case says: a picture moving or still, a
    # window iconified.
    case "$c" in
      run | pause | dly250)
        a="$(screen_sum)"
        sleep 0.5
        b="$(screen_sum)"
        if [ "$c" = pause ] && [ "$a" != "$b" ]; then e2e_fail "the picture moves after 'p'"; fi
        if [ "$c" != pause ] && [ "$a" = "$b" ]; then e2e_fail "the picture stands still ($c)"; fi
        ;;
      iconic)
        xprop -id "$E2E_WID" WM_STATE | grep -q Iconic || e2e_fail "the window is not iconified"
        ;;
    esac
    measure "$pid" "$size" "${names[$side]}" "$c"
    [ "$c" = pause ] && xdotool key P
  done
  e2e_cleanup
}

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq "$rounds"); do
  order=("${!bins[@]}")
  [ $((r % 2)) = 0 ] && [ ${#bins[@]} = 2 ] && order=(1 0)
  for size in ${sizes//,/ }; do
    for side in "${order[@]}"; do
      e2e_log "round $r, $size, ${names[$side]} (load $(cut -d' ' -f1-3 /proc/loadavg))"
      one_run "$size" "$side"
    done
  done
done

# The table: medians of the rounds, their spread, the targets.
echo "KORVELANDE process CPU under Xvfb with openbox, user + system of all threads, % of one core over $secs s," \
  "medians of $rounds rounds (lowest-highest)${bins[1]:+, this build (new) beside the older one (old), rounds alternating}"
echo "load average $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after ($(nproc) CPUs)"
awk -v sizes="$sizes" -v cases="${ordered[*]}" -v two="${#bins[@]}" -f "$(dirname "$0")/cpu_at_rest_table.awk" "$results"
