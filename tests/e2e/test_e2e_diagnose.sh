#!/usr/bin/env bash
# e2e_diagnose reports on the processes this script started and their
# children only: a copy of the program that another test runs at the same
# time is neither listed nor stopped in a debugger.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start_x 1024x768
# The other test's program: the same binary, not started by the helpers.
SDL_VIDEODRIVER=dummy timeout 60 "$E2E_BIN" >/dev/null 2>&1 </dev/null &
other_runner=$!
trap 'kill "$other_runner" 2>/dev/null; e2e_cleanup' EXIT
e2e_start_program
e2e_expect_window "KORVELANDE 5.4.2g RV 1024x768" 1024 768
other="$(pgrep -P "$other_runner")"
ours="$(pgrep -P "$E2E_PROG_PID")"
[ -n "$other" ] && [ -n "$ours" ] || e2e_fail "programs not found (other '$other', ours '$ours')"

e2e_diagnose "$E2E_ART/diagnosis.txt"
# Process lines start with the PID; each program examined has a "==" line.
listed() { grep -Eq "^ *$1 |^== .* $1\$" "$E2E_ART/diagnosis.txt"; }
listed "$ours" || e2e_fail "the program under test ($ours) is not in diagnosis.txt"
grep -q 'in main ()' "$E2E_ART/diagnosis.txt" || e2e_fail "no stack of the program in diagnosis.txt"
listed "$other" && e2e_fail "diagnosis.txt lists the other test's program ($other)"
e2e_log "PASS"
