#!/usr/bin/env bash
# Without any display the window cannot be opened: the program says why on
# the error stream and ends with status 1.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

E2E_OUT="$E2E_ART/program.out"
E2E_ERR="$E2E_ART/program.err"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$E2E_BIN" \
  >"$E2E_OUT" 2>"$E2E_ERR" </dev/null
status=$?
e2e_log "status $status, stderr: $(head -n 1 "$E2E_ERR")"
[ "$status" = 1 ] || e2e_fail "exit status $status, not 1"
head -n 1 "$E2E_ERR" | grep -q '^GrSetMode: could not find suitable video driver' ||
  e2e_fail "stderr does not start with the GrSetMode message"
[ ! -s "$E2E_OUT" ] || e2e_fail "the program wrote on standard output"
e2e_log "PASS"
