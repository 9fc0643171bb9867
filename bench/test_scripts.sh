#!/usr/bin/env bash
# Seconds-long checks of the benchmark scripts, whose figures depend on the
# machine and are no test: they parse, a wrong use is an error (status 2)
# and not a run, the quota wrapper holds its command to its quota, passes
# its status on and removes its group whatever happens, and the tables of
# cpu_at_rest.sh and bench_compare.sh say what their figures are.
#   bash bench/test_scripts.sh
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# --- they parse ---------------------------------------------------------------
for s in "$here"/*.sh; do
  bash -n "$s" || fail "bash -n $s"
done
if command -v node >/dev/null; then
  node --check "$here/web_speed.mjs" || fail "node --check web_speed.mjs"
  node --check "$here/web_profile.mjs" || fail "node --check web_profile.mjs"
fi

# --- a wrong use is status 2, before anything is built or started -------------
expect_usage() {
  local what="$1"
  shift
  "$@" >"$tmp/usage.out" 2>&1
  local rc=$?
  [ "$rc" = 2 ] || fail "$what: status $rc, not 2: $(head -c 300 "$tmp/usage.out")"
}
expect_usage "web_speed.sh, unknown option" bash "$here/web_speed.sh" --bogus
expect_usage "web_speed.sh, --old-web alone" bash "$here/web_speed.sh" --old-web "$tmp"
expect_usage "web_speed.sh, no web folder" bash "$here/web_speed.sh" "$tmp/none"
expect_usage "cpu_at_rest.sh, no binary" bash "$here/cpu_at_rest.sh"
expect_usage "cpu_at_rest.sh, a size where the older binary goes" bash "$here/cpu_at_rest.sh" /bin/true 1024x768
expect_usage "cpu_at_rest.sh, unknown case" bash "$here/cpu_at_rest.sh" --cases run,fly /bin/true
expect_usage "bench_compare.sh, no binary" bash "$here/bench_compare.sh"
expect_usage "cpu_quota.sh, no command" bash "$here/cpu_quota.sh" 1/4
expect_usage "cpu_quota.sh, 2/0 of a core" bash "$here/cpu_quota.sh" 2/0 true
expect_usage "cpu_quota.sh, a word for a fraction" bash "$here/cpu_quota.sh" half true
if command -v node >/dev/null; then
  expect_usage "web_speed.mjs, options missing" node "$here/web_speed.mjs" --web "$tmp"
  expect_usage "web_speed.mjs, --browser without its arguments" node "$here/web_speed.mjs" --browser
  expect_usage "web_profile.mjs, no web folder" node "$here/web_profile.mjs"
  expect_usage "web_profile.mjs, neither run nor pause" node "$here/web_profile.mjs" "$tmp" "$tmp" 5 1 walk
fi

# --- the quota wrapper ------------------------------------------------------------
# groups NAME: the groups of that name anywhere under /sys/fs/cgroup.
groups() { find /sys/fs/cgroup -maxdepth 4 -type d -name "$1" 2>/dev/null; }
way="$(bash "$here/cpu_quota.sh" --probe 2>"$tmp/probe.err")"
case $? in
  0)
    echo "cpu_quota.sh: $way"
    bash "$here/cpu_quota.sh" 1/2 sh -c 'exit 3' 2>/dev/null
    rc=$?
    [ "$rc" = 3 ] || fail "cpu_quota.sh passes on status $rc, not the command's 3"
    # A busy second under a tenth of a core gets about 0.1 s of CPU, the
    # whole second without the quota.
    TIMEFORMAT='%U %S'
    { time bash "$here/cpu_quota.sh" 0.1 timeout 1 sh -c 'while :; do :; done' 2>"$tmp/busy.err"; } 2>"$tmp/time"
    cpu="$(awk '{ print $1 + $2 }' "$tmp/time")"
    awk -v c="$cpu" 'BEGIN { exit !(c <= 0.4) }' || fail "a busy second under 0.1 of a core took $cpu s of CPU"
    grep -q '^cpu-quota: .*, throttled [1-9][0-9]* of [0-9]* periods$' "$tmp/busy.err" ||
      fail "no throttled periods reported: $(cat "$tmp/busy.err")"
    # Ended from outside: the command ends too and the group goes.
    bash "$here/cpu_quota.sh" 1/2 sleep 60 2>/dev/null &
    wrapper=$!
    g=""
    for _ in $(seq 100); do
      g="$(groups "korvelande-bench.$wrapper")"
      [ -n "$g" ] && [ -n "$(cat "$g/cgroup.procs")" ] && break
      sleep 0.05
    done
    if [ -z "$g" ]; then
      fail "cpu_quota.sh made no group korvelande-bench.$wrapper"
      kill "$wrapper"
    else
      inner="$(head -n 1 "$g/cgroup.procs")"
      kill "$wrapper"
      for _ in $(seq 160); do
        kill -0 "$wrapper" 2>/dev/null || break
        sleep 0.05
      done
      if kill -0 "$wrapper" 2>/dev/null; then
        fail "cpu_quota.sh still runs 8 s after a TERM"
        kill -KILL "$wrapper" "$inner"
      fi
      wait "$wrapper"
      [ -z "$(groups "korvelande-bench.$wrapper")" ] || fail "the group $g is left after a TERM"
      ! kill -0 "$inner" 2>/dev/null || { fail "the command ($inner) outlives its wrapper"; kill "$inner"; }
    fi
    ;;
  77) echo "cpu_quota.sh: skipped here: $(tr '\n' ' ' <"$tmp/probe.err")" ;;
  *) fail "cpu_quota.sh --probe: status not 0 or 77: $(cat "$tmp/probe.err")" ;;
esac

# --- bench_compare.sh reads the ratios ----------------------------------------
# Two fake benchmarks: the second (the "old" one) 20 % better at one ratio,
# the first missing that ratio's target.
fake() {
  cat >"$tmp/$1" <<FAKE
#!/bin/sh
echo "BM_Something   1.0 ns   1.0 ns   1000"
echo
echo "Ratios (measured / baseline):"
echo "  present 1920x1080 / memcpy of the 32-bit frame            $2  (target <= 0.8${3:-})"
echo "  pass mode 0 on 1920x1080 / unavoidable work               1.20"
echo "  slowest displacement per call / std::cos                 14.42  (BM_Displacement/13)"
FAKE
  chmod +x "$tmp/$1"
}
fake new 0.90 ", MISSED"
fake old 0.75
bash "$here/bench_compare.sh" --repetitions 1 "$tmp/new" "$tmp/old" >"$tmp/cmp.out" 2>/dev/null ||
  fail "bench_compare.sh failed on two fakes"
got="$(grep -F 'memcpy of the 32-bit frame' "$tmp/cmp.out" | sed 's/  */ /g')"
[ "$got" = "present 1920x1080 / memcpy of the 32-bit frame 0.90 0.75 1.20 NO (target <= 0.8: new MISSED, old met)" ] ||
  fail "bench_compare.sh, a worse ratio: '$got'"
got="$(grep -F 'pass mode 0' "$tmp/cmp.out" | sed 's/  */ /g')"
[ "$got" = "pass mode 0 on 1920x1080 / unavoidable work 1.20 1.20 1.00 yes" ] ||
  fail "bench_compare.sh, the same ratio: '$got'"

# --- the table of cpu_at_rest.sh -----------------------------------------------
# Three rounds of the new build, one of the old; a line a size and case.
printf '%s\n' '1920x1080 new run 6.0' '1920x1080 new run 4.0' '1920x1080 old run 30.0' \
  '1920x1080 new run 5.0' '1920x1080 new pause 3.5' '1920x1080 old pause 25.0' >"$tmp/rest"
awk -v sizes=1920x1080 -v cases="run pause" -v two=2 -f "$here/cpu_at_rest_table.awk" "$tmp/rest" |
  sed 's/  */ /g' >"$tmp/rest.out"
cat >"$tmp/rest.want" <<'WANT'
size case new target met old met new/old
1920x1080 animating at dly 1 5.0 (4.0-6.0) <= 10 yes 30.0 (30.0-30.0) NO 0.17
1920x1080 paused 3.5 (3.5-3.5) <= 3 NO 25.0 (25.0-25.0) NO 0.14
WANT
diff "$tmp/rest.want" "$tmp/rest.out" >&2 || fail "cpu_at_rest_table.awk: the table above"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "benchmark scripts: all checks passed"
