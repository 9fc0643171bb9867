#!/usr/bin/env bash
# The console settings dialog when the program's standard output leads
# nowhere: started with standard input and output closed (`korvelande <&- >&-`),
# and with standard output on a pipe whose reader has gone, SIGPIPE at its
# default as a shell leaves it. Either way, from mode 3 (an 800 x 600 screen)
# '*' switches to mode 1 and opens the dialog; the answers typed in the
# window (o, Enter, Enter, 2.5 for c, Enter, Enter, Enter) are taken, so the
# c read-out of box 12 (line 1, 8x8 font, client point (405, 284)) shows
# 2.500; and Escape y ends the program with status 0. Started closed, the
# program has descriptors 0 and 1 on /dev/null, so the X connection is not
# among them.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

BW=89 BH=42 # boxes of mode 3 and mode 1
RUNNER="$E2E_ART/nowhere_run.py"
cat >"$RUNNER" <<'PY'
# nowhere_run.py closed|broken PIDFILE BINARY: starts BINARY with standard
# input and output closed, or with standard output on a pipe that nobody
# reads; writes its pid to PIDFILE and ends with its status (128 + signal
# when a signal ended it, as a shell reports).
import os, signal, sys
mode, pidfile, binary = sys.argv[1:4]
r, w = os.pipe()
pid = os.fork()
if pid == 0:
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # Python ignores it
    if mode == "closed":
        os.close(0)
        os.close(1)
    else:
        os.dup2(w, 1)
    os.close(r)
    os.close(w)
    os.execv(binary, [binary])
os.close(r)  # the reader goes before the program writes anything
os.close(w)
with open(pidfile, "w") as f:
    f.write("%d\n" % pid)
def stop(*_):
    os.kill(pid, signal.SIGKILL)
    sys.exit(1)
signal.signal(signal.SIGTERM, stop)
_, status = os.waitpid(pid, 0)
sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))
PY

# fail_if_ended WHAT: fails with the program's exit status if it has ended.
fail_if_ended() {
  if ! kill -0 "$E2E_PROG_PID" 2>/dev/null; then
    wait "$E2E_PROG_PID"
    e2e_fail "$1: the program ended with status $?"
  fi
}

# run_dialog closed|broken
run_dialog() {
  local mode="$1" pidfile="$E2E_ART/$1.pid" pid fd target got
  E2E_OUT="$E2E_ART/$mode.out"
  E2E_ERR="$E2E_ART/$mode.err"
  : >"$pidfile"
  timeout "$E2E_LIFETIME" python3 "$RUNNER" "$mode" "$pidfile" "$E2E_BIN" \
    >"$E2E_OUT" 2>"$E2E_ERR" </dev/null &
  E2E_PROG_PID=$!
  E2E_PIDS+=("$E2E_PROG_PID")

  e2e_expect_window "KORVELANDE 5.4.2g RV 800x600" 800 600
  pid="$(head -n 1 "$pidfile")"
  if [ "$mode" = closed ]; then
    for fd in 0 1; do
      target="$(readlink "/proc/$pid/fd/$fd")"
      [ "$target" = /dev/null ] || e2e_fail "$mode: descriptor $fd is '$target', not /dev/null"
    done
  fi
  e2e_wait_demo $BW $BH 392 "$E2E_ART/$mode-after-demo.png"

  xdotool key asterisk
  e2e_expect_window "KORVELANDE 5.4.2g RV 640x400" 640 400 15
  sleep 0.5
  fail_if_ended "$mode: after '*'"
  xdotool key --delay 80 o Return Return 2 period 5 Return Return Return Return
  sleep 0.8
  fail_if_ended "$mode: after the dialog's answers"

  e2e_screenshot "$E2E_ART/$mode-after-dialog.png"
  e2e_crop "$E2E_ART/$mode-after-dialog.png" "$E2E_CX" "$E2E_CY" 640 400 "$E2E_ART/$mode-client.png"
  got="$(e2e_text "$E2E_ART/$mode-after-dialog.png" $((E2E_CX + 405)) $((E2E_CY + 284)) 6 --font 8)"
  e2e_log "$mode: the c read-out shows '$got'"
  [ "$got" = "2.500 " ] || e2e_fail "$mode: the c read-out reads '$got', not '2.500' (see $mode-client.png)"

  e2e_quit_by_question "$mode"
  [ ! -s "$E2E_ERR" ] || e2e_fail "$mode: the program wrote on standard error"
  e2e_log "$mode: PASS"
}

e2e_start_x 800x600
run_dialog closed
run_dialog broken
e2e_log "PASS"
