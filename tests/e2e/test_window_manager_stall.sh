#!/usr/bin/env bash
# A window manager that does not serve the map request of the window at
# once (stall_wm.py): the program's start-up never waits for ever on it.
# - "lazy" serves a request only when a later event reaches it, as openbox
#   does with a request that went into its private queue: the window shows,
#   through a repeated request, and the program runs and ends normally.
# - "deaf" never maps: the program ends within a few seconds with status 1
#   and the reason on its error stream.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

TITLE="KORVELANDE 5.4.2g RV 1024x768"
WM_LOG="$E2E_ART/stall_wm.log"

# start_stall_wm MODE: the fake window manager, up once it prints "ready".
start_stall_wm() {
  : >"$WM_LOG"
  timeout "$E2E_LIFETIME" python3 "$(dirname "$0")/stall_wm.py" "$1" >"$WM_LOG" 2>&1 &
  E2E_WM_PID=$!
  E2E_PIDS+=("$E2E_WM_PID")
  e2e_log_has "$WM_LOG" ready 10 || e2e_fail "stall_wm.py $1 did not start: $(cat "$WM_LOG")"
}

e2e_start_x 1024x768

start_stall_wm lazy
e2e_start_program
e2e_expect_window "$TITLE" 1024 768 15
requests=$(grep -c '^map request' "$WM_LOG")
e2e_log "lazy window manager: $requests map requests, window shown at $E2E_CX,$E2E_CY"
[ "$requests" -ge 2 ] || e2e_fail "the window showed after $requests map request(s); the lazy window manager maps only when a second event comes"
[ "$E2E_CX $E2E_CY" = "0 0" ] || e2e_fail "the borderless window is at $E2E_CX,$E2E_CY, not 0,0"
e2e_wait_demo 100 50 392 "$E2E_ART/lazy-after-demo.png"
e2e_quit_by_question lazy Escape
[ -s "$E2E_ERR" ] && e2e_fail "lazy: the program wrote to its error stream"
kill "$E2E_WM_PID"
wait "$E2E_WM_PID" 2>/dev/null

start_stall_wm deaf
t0=$(date +%s%N)
e2e_start_program
e2e_wait_exit 15
ms=$((($(date +%s%N) - t0) / 1000000))
e2e_log "deaf window manager: status $E2E_STATUS after $ms ms: $(cat "$E2E_ERR")"
if [ "$E2E_STATUS" = timeout ]; then
  e2e_diagnose "$E2E_ART/no-window.txt"
  e2e_fail "the program still waits for its window after 15 s (see no-window.txt)"
fi
[ "$E2E_STATUS" = 1 ] || e2e_fail "deaf: exit status $E2E_STATUS, not 1"
want="GrSetMode: could not find suitable video mode (the window manager did not show the window within 5 s)"
[ "$(cat "$E2E_ERR")" = "$want" ] || e2e_fail "deaf: error stream is '$(cat "$E2E_ERR")', not '$want'"
[ "$ms" -le 8000 ] || e2e_fail "deaf: the program took $ms ms to give up"
e2e_log "PASS"
