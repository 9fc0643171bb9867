# Helpers for the end-to-end scripts: a private X server (Xvfb), an optional
# window manager, the program under test, real input through xdotool, and
# screenshots compared with the frame checksums the program prints.
#
# A script is run as `bash test_X.sh <korvelande binary> <artefact dir>` and
# starts with:
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$@"
# Everything it starts through these helpers is killed when it exits.
# shellcheck shell=bash

set -uo pipefail

E2E_BIN=""
E2E_ART=""
E2E_NAME=""
E2E_PIDS=()      # started processes, killed in reverse order on exit
E2E_PROG_PID=""  # the program under test
E2E_OUT=""       # its standard output
E2E_ERR=""       # its standard error
E2E_T0=0
# Everything started here ends by itself after this many seconds, even if
# this script is killed without a chance to clean up.
E2E_LIFETIME=280
# Waits count their polls instead of reading the clock: when the whole
# machine stalls for a while (a virtual machine whose host is busy), a wait
# loses one poll, not its whole timeout.

e2e_log() { printf '[%s %6.2fs] %s\n' "$E2E_NAME" "$(e2e_elapsed)" "$*" >&2; }

e2e_elapsed() {
  local now
  now=$(date +%s.%N)
  awk -v a="$now" -v b="$E2E_T0" 'BEGIN { printf "%.2f", a - b }'
}

e2e_fail() {
  e2e_log "FAIL: $*"
  if [ -n "$E2E_ERR" ] && [ -s "$E2E_ERR" ]; then
    e2e_log "program stderr:"
    sed 's/^/    /' "$E2E_ERR" >&2
  fi
  exit 1
}

# Ends the started processes one after the other, the last started first:
# a window manager then ends while its X server is still there (fluxbox can
# hang in its signal handler when both go at once).
e2e_cleanup() {
  local i pid
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    pid="${E2E_PIDS[$i]}"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  E2E_PIDS=()
}

# e2e_init BINARY ARTEFACT_DIR
e2e_init() {
  [ $# -ge 2 ] || { echo "usage: $0 <korvelande binary> <artefact dir>" >&2; exit 2; }
  E2E_BIN="$1"
  # A script may name itself first (one script, several runs).
  [ -n "$E2E_NAME" ] || E2E_NAME="$(basename "$0" .sh)"
  E2E_ART="$2/$E2E_NAME"
  E2E_T0=$(date +%s.%N)
  [ -x "$E2E_BIN" ] || { echo "not an executable: $E2E_BIN" >&2; exit 2; }
  rm -rf "$E2E_ART"
  mkdir -p "$E2E_ART"
  # The program speaks the language of the locale: the scripts read its
  # French, whatever the machine's locale (a script that wants another
  # language sets KORVELANDE_LANG when it starts the program).
  export KORVELANDE_LANG=fr
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
}

# e2e_start_x WIDTHxHEIGHT [openbox|fluxbox|icewm]: a private X server on a
# free display (Xvfb picks the number), DISPLAY set; key auto-repeat off, so
# that a key sent is one key. With a window manager named, that one too
# (close requests and frames are real then); E2E_WM_PID is its process.
# fluxbox's toolbar and icewm's task bar stand along the bottom, as they
# do on a desktop.
E2E_WM_PID=""
e2e_start_x() {
  local size="$1" wm="${2:-}"
  local fdfile="$E2E_ART/display"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  E2E_SHOT_DISPLAY=""
  : >"$fdfile"
  timeout "$E2E_LIFETIME" Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$fdfile" >"$E2E_ART/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  local n
  for n in $(seq 100); do
    [ -s "$fdfile" ] && break
    kill -0 "${E2E_PIDS[-1]}" 2>/dev/null || e2e_fail "Xvfb did not start (see xvfb.log)"
    sleep 0.05
  done
  [ -s "$fdfile" ] || e2e_fail "Xvfb gave no display number"
  export DISPLAY=":$(head -n 1 "$fdfile")"
  xset r off || e2e_fail "xset r off failed on $DISPLAY"
  # A window manager that does not end on SIGTERM is killed 5 s later.
  case "$wm" in
    "") ;;
    openbox)
      timeout -k 5 "$E2E_LIFETIME" openbox --sm-disable >"$E2E_ART/openbox.log" 2>&1 &
      ;;
    fluxbox)
      # Its first start writes a configuration into $HOME: a private one.
      # Debian's style sets a wallpaper through fbsetbg, and where the
      # setter it finds fails on Xvfb (ImageMagick's display does here) a
      # message window pops up and takes the keyboard focus: no wallpaper.
      mkdir -p "$E2E_ART/fluxbox-home/.fluxbox"
      echo 'background: none' >"$E2E_ART/fluxbox-home/.fluxbox/overlay"
      HOME="$E2E_ART/fluxbox-home" timeout -k 5 "$E2E_LIFETIME" fluxbox >"$E2E_ART/fluxbox.log" 2>&1 &
      ;;
    icewm)
      # A private home too: no user's preferences.
      mkdir -p "$E2E_ART/icewm-home"
      HOME="$E2E_ART/icewm-home" timeout -k 5 "$E2E_LIFETIME" icewm >"$E2E_ART/icewm.log" 2>&1 &
      ;;
    *) e2e_fail "unknown window manager '$wm'" ;;
  esac
  if [ -n "$wm" ]; then
    E2E_WM_PID=$!
    E2E_PIDS+=("$E2E_WM_PID")
    for n in $(seq 100); do
      wmctrl -m >/dev/null 2>&1 && break
      kill -0 "$E2E_WM_PID" 2>/dev/null || e2e_fail "$wm ended at start (see $wm.log)"
      sleep 0.05
    done
    wmctrl -m >/dev/null 2>&1 || e2e_fail "$wm did not start"
  fi
  e2e_log "X server $DISPLAY ${size}${wm:+ with $wm}"
}

# e2e_start_dock HEIGHT: a panel of HEIGHT rows along the bottom of the
# screen (dock.py: a dock window reserving its rows, in magenta), as a
# desktop's task bar; up once the window manager shows it.
e2e_start_dock() {
  local log="$E2E_ART/dock.log"
  timeout "$E2E_LIFETIME" python3 "$(dirname "${BASH_SOURCE[0]}")/dock.py" "$1" >"$log" 2>&1 &
  E2E_PIDS+=($!)
  e2e_log_has "$log" ready 15 || e2e_fail "the dock did not show: $(cat "$log")"
}

# e2e_start_weston WIDTHxHEIGHT: the Wayland compositor weston with its
# desktop shell (its panel along the top) and Xwayland, its output a window
# of that size on a private Xvfb, so that the screen as composed can be
# seen: DISPLAY is Xwayland's (the program's X server), E2E_SHOT_DISPLAY
# the Xvfb that e2e_screenshot reads. The renderer is pixman's: exact
# colours and no GL for a machine without a GPU.
E2E_SHOT_DISPLAY=""
e2e_start_weston() {
  local size="$1" log="$E2E_ART/weston.log"
  e2e_start_x "$size"
  E2E_SHOT_DISPLAY="$DISPLAY"
  mkdir -p "$E2E_ART/runtime" && chmod 700 "$E2E_ART/runtime"
  : >"$log"
  XDG_RUNTIME_DIR="$E2E_ART/runtime" timeout -k 5 "$E2E_LIFETIME" weston \
    --backend=x11-backend.so --use-pixman --xwayland --width="${size%x*}" --height="${size#*x}" \
    --socket=wayland-korvelande --log="$log" >"$E2E_ART/weston.out" 2>&1 &
  E2E_WM_PID=$!
  E2E_PIDS+=("$E2E_WM_PID")
  e2e_log_has "$log" 'xserver listening on display' 15 || e2e_fail "weston gave no X display (see weston.log)"
  export DISPLAY
  DISPLAY="$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)"
  # Xwayland starts at the first connection, which it may refuse.
  for _ in $(seq 100); do
    xset q >/dev/null 2>&1 && break
    sleep 0.1
  done
  xset q >/dev/null 2>&1 || e2e_fail "Xwayland $DISPLAY does not answer (see weston.log)"
  xset r off || e2e_fail "xset r off failed on $DISPLAY"
  e2e_log "weston ${size} on $E2E_SHOT_DISPLAY, Xwayland $DISPLAY"
}

# e2e_start_focus_thief: another client's window (an xmessage) in the top
# left corner of the screen, to take the keyboard focus from the program
# with `xdotool windowactivate --sync "$E2E_THIEF_WID"` (a window manager
# gives it).
E2E_THIEF_WID=""
e2e_start_focus_thief() {
  timeout "$E2E_LIFETIME" xmessage -geometry +0+0 -title kv-focus-thief "focus thief" \
    >"$E2E_ART/xmessage.log" 2>&1 &
  E2E_PIDS+=($!)
  for _ in $(seq 200); do
    E2E_THIEF_WID="$(xdotool search --onlyvisible --name '^kv-focus-thief$' 2>/dev/null | head -n 1)"
    [ -n "$E2E_THIEF_WID" ] && return 0
    sleep 0.05
  done
  e2e_fail "the xmessage window did not show (see xmessage.log)"
}

# e2e_start_program [ARG...]: starts the binary with these arguments, its
# output in the artefact directory.
e2e_start_program() {
  E2E_OUT="$E2E_ART/program.out"
  E2E_ERR="$E2E_ART/program.err"
  timeout "$E2E_LIFETIME" "$E2E_BIN" "$@" >"$E2E_OUT" 2>"$E2E_ERR" </dev/null &
  E2E_PROG_PID=$!
  E2E_PIDS+=("$E2E_PROG_PID")
}

# e2e_wait_window TITLE_REGEX [TIMEOUT_S]: sets E2E_WID to the id of the
# first visible window whose name matches.
E2E_WID=""
e2e_wait_window() {
  local title="$1" timeout="${2:-30}" n
  E2E_WID=""
  for n in $(seq $((timeout * 20))); do
    E2E_WID="$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)"
    [ -n "$E2E_WID" ] && return 0
    kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "the program ended before its window showed"
    sleep 0.05
  done
  e2e_diagnose "$E2E_ART/no-window.txt"
  e2e_fail "no window named '$title' after ${timeout}s (see no-window.txt)"
}

# e2e_own_pids: the processes this script started (E2E_PIDS, E2E_PROG_PID)
# and all their descendants, one a line; other tests' are not among them.
e2e_own_pids() {
  local todo=("${E2E_PIDS[@]}" ${E2E_PROG_PID:+"$E2E_PROG_PID"}) seen=" " pid
  while [ ${#todo[@]} -gt 0 ]; do
    pid="${todo[0]}"
    todo=("${todo[@]:1}")
    case "$seen" in *" $pid "*) continue ;; esac
    kill -0 "$pid" 2>/dev/null || continue
    seen+="$pid "
    echo "$pid"
    # shellcheck disable=SC2207
    todo+=($(pgrep -P "$pid"))
  done
}

# e2e_diagnose FILE: what the X server and the processes this script
# started were doing, for a failure that depends on the moment; the stacks
# of every thread of the binary under test.
e2e_diagnose() {
  local out="$1" pid pids bin
  pids="$(e2e_own_pids | paste -sd, -)"
  bin="$(realpath "$E2E_BIN" 2>/dev/null)"
  {
    echo "DISPLAY=$DISPLAY"
    xwininfo -root -tree 2>&1 | head -n 40
    ls -l /tmp/.X11-unix/ 2>&1
    [ -n "$pids" ] && ps -o pid,ppid,stat,etime,time,wchan:24,cmd -p "$pids" 2>&1
    for pid in ${pids//,/ }; do
      [ "$(realpath "/proc/$pid/exe" 2>/dev/null)" = "$bin" ] || continue
      echo "== $(basename "$bin") $pid"
      cat "/proc/$pid/stat" 2>&1
      command -v gdb >/dev/null &&
        timeout 30 gdb -p "$pid" -batch -ex 'thread apply all bt 30' 2>&1 | grep -E '^#|^Thread'
    done
    head -n 1 /proc/stat
  } >"$out" 2>&1
}

# e2e_client_geometry WID: prints "X Y W H" of the window's client area in
# screen coordinates.
e2e_client_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ { x = $NF }
    /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF }
    /^ *Height:/ { h = $NF }
    END { print x, y, w, h }'
}

# e2e_wait_line REGEX [TIMEOUT_S]: waits until the program's output has a
# line matching REGEX (grep -E, whole line).
e2e_wait_line() {
  local re="$1" timeout="${2:-5}" n
  for n in $(seq $((timeout * 50))); do
    grep -Eqx "$re" "$E2E_OUT" && return 0
    sleep 0.02
  done
  return 1
}

# e2e_count_lines REGEX: how many lines of the program's output match.
e2e_count_lines() { grep -Ecx "$1" "$E2E_OUT"; }

# e2e_last_frame: "W H HEX" of the last FRAME line.
e2e_last_frame() { grep -E '^FRAME ' "$E2E_OUT" | tail -n 1 | cut -d' ' -f2-; }

# e2e_screenshot FILE.png: the whole screen (as weston composed it, under
# e2e_start_weston).
e2e_screenshot() {
  DISPLAY="${E2E_SHOT_DISPLAY:-$DISPLAY}" import -window root "$1" || e2e_fail "screenshot failed"
}

# e2e_crop FILE.png X Y W H OUT.png: the region alone, to look at.
e2e_crop() { /usr/bin/convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "$6"; }

# e2e_checksum FILE.png X Y W H: FNV-1a 64 over the R, G, B bytes of every
# pixel of the region, row-major, as 16 hex digits (the program's FRAME form).
e2e_checksum() {
  local file="$1" x="$2" y="$3" w="$4" h="$5"
  /usr/bin/convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 rgb:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
h = 0xcbf29ce484222325
for b in data:
    h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
print("%016x %d" % (h, len(data)))'
}

# e2e_wait_exit [TIMEOUT_S]: waits for the program to end and sets
# E2E_STATUS to its exit status, or to "timeout".
E2E_STATUS=""
e2e_wait_exit() {
  local timeout="${1:-5}" n
  E2E_STATUS=timeout
  for n in $(seq $((timeout * 20))); do
    if ! kill -0 "$E2E_PROG_PID" 2>/dev/null; then
      wait "$E2E_PROG_PID"
      E2E_STATUS=$?
      return 0
    fi
    sleep 0.05
  done
}

# e2e_quit_by_question [WHAT] [ANSWER]: leaves the usual way, Escape and then
# ANSWER ('y', or Escape, which answers yes too) to the exit question, and
# fails unless the program ends with status 0; WHAT prefixes the message.
e2e_quit_by_question() {
  local what="${1:+$1: }" answer="${2:-y}"
  xdotool key Escape
  sleep 0.3
  xdotool key "$answer"
  e2e_wait_exit 15
  [ "$E2E_STATUS" = 0 ] || e2e_fail "${what}exit status after Escape $answer: $E2E_STATUS"
}

# e2e_text SHOT X Y CELLS [--font 8|16] [--fg R,G,B]: the text that CELLS
# glyph cells of the console font show at screen point (X, Y) (glyphs.py).
e2e_text() { python3 "$(dirname "${BASH_SOURCE[0]}")/glyphs.py" text "$@"; }

# e2e_expect_window TITLE W H [TIMEOUT_S]: waits for a visible window titled
# exactly TITLE and checks that its client area is W x H; sets E2E_WID and
# E2E_CX E2E_CY (the client area's screen corner).
E2E_CX=0
E2E_CY=0
e2e_expect_window() {
  local title="$1" w="$2" h="$3" timeout="${4:-30}" re cw ch n
  re="$(printf '%s' "$title" | sed 's/[].[*^$()+?{}|\\]/\\&/g')"
  e2e_wait_window "^${re}\$" "$timeout"
  # The title and the new size reach the X server separately.
  for n in $(seq 40); do
    read -r E2E_CX E2E_CY cw ch <<<"$(e2e_client_geometry "$E2E_WID")"
    [ "$cw $ch" = "$w $h" ] && return 0
    sleep 0.05
  done
  e2e_fail "window '$title' has a ${cw}x${ch} client area, not ${w}x${h}"
}

# e2e_grid_box I BOXW BOXH PANEL_TOP: "X Y" of box I (0..20) of the control
# panel in client coordinates: 7 columns of 3 boxes under a 12-row band.
e2e_grid_box() {
  echo "$(($1 / 3 * ($2 + 2))) $(($4 + 12 + $1 % 3 * ($3 + 2)))"
}

# e2e_wait_demo BOXW BOXH PANEL_TOP SHOT [TIMEOUT_S]: waits until the
# start-up demonstration is over, which it shows by setting the delay to 1
# (box 16 reads "dly=1"). Its 313 passes take a time that depends on the
# screen size and on the machine's load, so it is watched, not slept
# through. SHOT is a screenshot taken a moment after the end; E2E_DEMO_READ
# is what box 16 last read.
E2E_DEMO_READ=""
e2e_wait_demo() {
  local bw="$1" bh="$2" top="$3" shot="$4" timeout="${5:-30}" bx by n
  read -r bx by <<<"$(e2e_grid_box 16 "$bw" "$bh" "$top")"
  for n in $(seq $((timeout * 5))); do
    kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "the program ended during the demonstration"
    e2e_screenshot "$shot"
    E2E_DEMO_READ="$(e2e_text "$shot" $((bx + bw / 5 + 8)) $((by + (bh - 16) / 2)) 8)"
    if [ "$E2E_DEMO_READ" = "dly=1   " ]; then
      # The panel shows the end at once; let the animation catch up.
      sleep 0.3
      e2e_screenshot "$shot"
      return 0
    fi
    sleep 0.2
  done
  e2e_fail "box 16 reads '$E2E_DEMO_READ', not 'dly=1', ${timeout}s after start (see $shot)"
}

# e2e_count_colour FILE "R G B" X Y W H: pixels of that colour in the region.
e2e_count_colour() {
  local file="$1" rgb="$2"
  /usr/bin/convert "$file" -crop "${5}x${6}+${3}+${4}" +repage -depth 8 rgb:- | python3 -c '
import sys
want = bytes(int(v) for v in sys.argv[1].split())
data = sys.stdin.buffer.read()
print(sum(1 for i in range(0, len(data), 3) if data[i:i + 3] == want))' "$rgb"
}

# e2e_start_program_on_pty LOG: starts the binary as from a terminal in a
# UTF-8 locale (C.UTF-8, or E2E_LOCALE as LANG and LC_ALL; E2E_LC_ALL, when
# set, even empty, stands for LC_ALL instead): all three
# standard streams on a pseudo-terminal, what it writes there copied to LOG
# (emptied first). The runner ends with the program's exit status.
e2e_start_program_on_pty() {
  local log="$1" runner="$E2E_ART/pty_run.py"
  cat >"$runner" <<'PY'
import os, pty, sys
log = open(sys.argv[1], "wb")
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[2], [sys.argv[2]])
while True:
    try:
        data = os.read(fd, 4096)
    except OSError:
        break
    if not data:
        break
    log.write(data)
    log.flush()
_, status = os.waitpid(pid, 0)
sys.exit(os.waitstatus_to_exitcode(status))
PY
  E2E_OUT="$E2E_ART/program.out"
  E2E_ERR="$E2E_ART/program.err"
  : >"$log"
  LANG="${E2E_LOCALE:-C.UTF-8}" LC_ALL="${E2E_LC_ALL-${E2E_LOCALE:-C.UTF-8}}" \
    timeout "$E2E_LIFETIME" python3 "$runner" "$log" "$E2E_BIN" \
    >"$E2E_OUT" 2>"$E2E_ERR" </dev/null &
  E2E_PROG_PID=$!
  E2E_PIDS+=("$E2E_PROG_PID")
}

# e2e_log_has LOG TEXT [TIMEOUT_S]: waits until the log holds TEXT (bytes).
e2e_log_has() {
  local log="$1" text="$2" timeout="${3:-5}"
  for _ in $(seq $((timeout * 20))); do
    grep -qF -- "$text" "$log" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}
