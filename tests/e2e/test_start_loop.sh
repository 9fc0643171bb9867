#!/usr/bin/env bash
# The short start loop: some tens of starts under openbox and as many under
# fluxbox, each on a fresh X server and window manager (start_loop.sh),
# the two loops side by side. Every start must show its window with the
# full title and end on Escape Escape; a start-up that hangs fails.
# START_LOOP_STARTS sets the number of starts under each (default 20).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

STARTS="${START_LOOP_STARTS:-20}"
loops=()
for wm in openbox fluxbox; do
  command -v "$wm" >/dev/null || e2e_fail "$wm is not installed"
  bash "$(dirname "$0")/start_loop.sh" "$E2E_BIN" "$wm" "$STARTS" "$E2E_ART" \
    >"$E2E_ART/$wm.log" 2>&1 &
  loops+=($!)
  E2E_PIDS+=($!)
done
failed=""
for i in 0 1; do
  wm=$([ $i = 0 ] && echo openbox || echo fluxbox)
  wait "${loops[$i]}" || failed+=" $wm"
  summary="$E2E_ART/start_loop-$wm/summary.txt"
  if [ -s "$summary" ]; then
    e2e_log "$(cat "$summary")"
  else
    e2e_log "$wm: the loop stopped: $(grep -m 1 FAIL "$E2E_ART/$wm.log")"
  fi
done
[ -z "$failed" ] || e2e_fail "start loop failed under$failed (see openbox.log, fluxbox.log)"
e2e_log "PASS"
