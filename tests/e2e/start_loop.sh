#!/usr/bin/env bash
# Starts the program again and again on a 1024 x 768 screen under a window
# manager, to catch start-ups that never show their window:
#   bash start_loop.sh <korvelande binary> <openbox|fluxbox> <starts> <artefact dir> [fresh|shared]
# fresh (the default): a new X server and window manager for every start,
# the program started as soon as the window manager answers, as the
# end-to-end scripts do; a window manager in its first moments is where
# map requests were left unserved. shared: one X server and window manager
# for the whole loop.
# Each start must show a visible window with the mode's full title within
# START_LOOP_WAIT_S seconds (default 20; a normal start takes well under
# one), play the start-up demonstration and end with status 0 on Escape
# Escape. A start whose window never comes is a hang when the program is
# still running then (the stacks of its threads go to hang-<i>.txt before
# it is killed), a failure when it ended by itself; the loop goes on after
# either and exits 1 at the end if there was one. Any other fault ends the
# loop at once. The artefact directory gets starts.txt (one line a start:
# number, outcome, milliseconds from the start to the full title) and
# summary.txt.
source "$(dirname "$0")/lib.sh"
[ $# -ge 4 ] || {
  echo "usage: $0 <korvelande binary> <window manager> <starts> <artefact dir> [fresh|shared]" >&2
  exit 2
}
BIN="$1" WM="$2" STARTS="$3" SERVER="${5:-fresh}" WAIT_S="${START_LOOP_WAIT_S:-20}"
case "$SERVER" in fresh | shared) ;; *) echo "not fresh or shared: $SERVER" >&2; exit 2 ;; esac
E2E_NAME="start_loop-$WM"
e2e_init "$BIN" "$4"

TITLE='^KORVELANDE 5\.4\.2g RV 1024x768$'
BW=100 BH=50 TOP=392
LOG="$E2E_ART/starts.txt"
: >"$LOG"
hangs=0 failures=0

# forget PID: drops a process that has ended from the cleanup list.
forget() {
  local keep=() p
  for p in "${E2E_PIDS[@]}"; do [ "$p" = "$1" ] || keep+=("$p"); done
  E2E_PIDS=("${keep[@]}")
}

if [ "$SERVER" = shared ]; then
  E2E_LIFETIME=$((STARTS * 30 + 120))  # the X server and window manager
  e2e_start_x 1024x768 "$WM"
fi
E2E_LIFETIME=120  # each program, and each fresh X server
for i in $(seq "$STARTS"); do
  [ "$SERVER" = fresh ] && e2e_start_x 1024x768 "$WM"
  t0=$(date +%s%N)
  e2e_start_program
  wid=""
  for _ in $(seq $((WAIT_S * 40))); do
    wid="$(xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | head -n 1)"
    [ -n "$wid" ] && break
    kill -0 "$E2E_PROG_PID" 2>/dev/null || break
    sleep 0.025
  done
  ms=$((($(date +%s%N) - t0) / 1000000))
  if [ -z "$wid" ]; then
    if kill -0 "$E2E_PROG_PID" 2>/dev/null; then
      outcome=hang
      hangs=$((hangs + 1))
      e2e_diagnose "$E2E_ART/hang-$i.txt"
      e2e_log "start $i: HANG, no window after ${WAIT_S}s (see hang-$i.txt)"
      kill "$E2E_PROG_PID" 2>/dev/null
    else
      outcome=failed
      failures=$((failures + 1))
      e2e_log "start $i: ended without a window: $(head -c 300 "$E2E_ERR")"
    fi
    wait "$E2E_PROG_PID" 2>/dev/null
    cp "$E2E_ERR" "$E2E_ART/program-$i.err"
  else
    outcome=shown
    e2e_wait_demo $BW $BH $TOP "$E2E_ART/demo.png"
    e2e_quit_by_question "start $i" Escape
    [ -s "$E2E_ERR" ] && e2e_fail "start $i: the program wrote to its error stream"
  fi
  forget "$E2E_PROG_PID"
  [ "$SERVER" = fresh ] && e2e_cleanup
  echo "$i $outcome $ms" >>"$LOG"
  [ $((i % 50)) = 0 ] && e2e_log "$i starts: $hangs hangs, $failures failures"
done

# Milliseconds from the start to the full title, over the starts that showed.
awk '$2 == "shown" { print $3 }' "$LOG" | sort -n | awk -v wm="$WM ($SERVER)" -v n="$STARTS" \
  -v hangs="$hangs" -v failures="$failures" '
  { v[NR] = $1; sum += $1 }
  function q(p,  k) { k = int(p * NR + 0.999999); if (k < 1) k = 1; return v[k] }
  END {
    printf "%s: %d starts, %d hangs, %d failures", wm, n, hangs, failures
    if (NR) printf "; ms to the full title: min %d median %d p90 %d p99 %d max %d mean %.0f", \
      v[1], q(0.5), q(0.9), q(0.99), v[NR], sum / NR
    printf "\n"
  }' | tee "$E2E_ART/summary.txt" >&2
[ "$hangs" = 0 ] && [ "$failures" = 0 ]
