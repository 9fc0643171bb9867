#!/usr/bin/env bash
# Runs a command under a CPU quota, a fraction of one core, in a control
# group of its own that is removed when the command ends, whatever happens:
#   bench/cpu_quota.sh FRACTION CMD [ARGS...]   FRACTION: 1/4, 0.25 or 25%
#   bench/cpu_quota.sh --probe                  which way would be used
# The ways, the first that this machine lets us write:
#   cgroup v2 cpu.max: a child of a cgroup2 root whose children have the cpu
#     controller (a systemd machine's /sys/fs/cgroup), as root;
#   cgroup v1 cpu.cfs_quota_us: a child of our own group in the cpu
#     hierarchy (/sys/fs/cgroup/cpu), as root;
#   systemd-run --scope -p CPUQuota= (--user for a user), where systemd runs.
# Nothing of the machine's own set-up is changed (no controller is enabled).
# When none can be written it says why on standard error and exits 77;
# otherwise it exits with the command's status, after a line
# "cpu-quota: WAY, Q us of each P, throttled N of M periods" on standard
# error.
set -uo pipefail

NAME_PREFIX=korvelande-bench.
PERIOD_US=100000

usage() {
  echo "usage: $0 FRACTION CMD [ARGS...] | $0 --probe   (FRACTION: 1/4, 0.25 or 25%)" >&2
  exit 2
}

[ $# -ge 1 ] || usage
probe=0
if [ "$1" = "--probe" ]; then
  [ $# -eq 1 ] || usage
  probe=1
  fraction=0.5
else
  [ $# -ge 2 ] || usage
  fraction="$1"
  shift
fi

# The fraction as microseconds of CPU per period.
quota_us="$(awk -v f="$fraction" -v p="$PERIOD_US" 'BEGIN {
  if (f ~ /^[0-9]+\/[0-9]+$/) { split(f, a, "/"); v = a[2] > 0 ? a[1] / a[2] : -1 }
  else if (f ~ /^[0-9]*\.?[0-9]+%$/) v = substr(f, 1, length(f) - 1) / 100
  else if (f ~ /^[0-9]*\.?[0-9]+$/) v = f + 0
  else v = -1
  if (v <= 0 || v > 1024) exit 1
  q = int(v * p + 0.5); if (q < 1000) q = 1000  # the kernel takes 1 ms at least
  print q }')" || { echo "cpu_quota: '$fraction' is not a fraction of a core" >&2; usage; }
percent="$(awk -v q="$quota_us" -v p="$PERIOD_US" 'BEGIN { printf "%.2f", 100 * q / p }')"

group=""     # the group made here, removed on exit
way=""       # how the quota is applied, for the report
child=""     # the command's process

# Groups that an earlier run left behind (killed before it could clean up):
# empty, and the run that named them is gone.
remove_stale() {
  local dir="$1" g pid
  for g in "$dir/$NAME_PREFIX"*; do
    [ -d "$g" ] || continue
    pid="${g##*.}"
    # (A control group's files show no size: read them.)
    [ -n "$(cat "$g/cgroup.procs" 2>/dev/null)" ] && continue
    kill -0 "$pid" 2>/dev/null && continue
    rmdir "$g" 2>/dev/null
  done
}

# make_group PARENT FILE VALUE [FILE VALUE]: the group under PARENT with the
# values written, or nothing (and no group left) when that fails.
make_group() {
  local parent="$1" g
  shift
  [ -d "$parent" ] && [ -w "$parent" ] || return 1
  remove_stale "$parent"
  g="$parent/$NAME_PREFIX$$"
  mkdir "$g" 2>/dev/null || return 1
  while [ $# -ge 2 ]; do
    if ! { echo "$2" >"$g/$1"; } 2>/dev/null; then
      rmdir "$g"
      return 1
    fi
    shift 2
  done
  group="$g"
}

why=()
try_v2() {
  local root
  while read -r root; do
    if ! grep -qw cpu "$root/cgroup.subtree_control" 2>/dev/null; then
      why+=("cgroup v2 at $root: its children have no cpu controller")
      continue
    fi
    if make_group "$root" cpu.max "$quota_us $PERIOD_US"; then
      way="cgroup v2 cpu.max under $root"
      return 0
    fi
    why+=("cgroup v2 at $root: no group with cpu.max can be made there ($(id -un))")
  done < <(awk '$3 == "cgroup2" { print $2 }' /proc/mounts)
  return 1
}

try_v1() {
  local mnt own
  mnt="$(awk '$3 == "cgroup" && $4 ~ /(^|,)cpu(,|$)/ { print $2; exit }' /proc/mounts)"
  if [ -z "$mnt" ]; then
    why+=("no cgroup v1 cpu hierarchy")
    return 1
  fi
  own="$(awk -F: '$2 ~ /(^|,)cpu(,|$)/ { print $3; exit }' /proc/self/cgroup)"
  if make_group "$mnt${own%/}" cpu.cfs_period_us "$PERIOD_US" cpu.cfs_quota_us "$quota_us"; then
    way="cgroup v1 cpu.cfs_quota_us under $mnt${own%/}"
    return 0
  fi
  why+=("cgroup v1 at $mnt${own%/}: no group with cpu.cfs_quota_us can be made there ($(id -un))")
  return 1
}

systemd_args=()
try_systemd() {
  if [ ! -d /run/systemd/system ] || ! command -v systemd-run >/dev/null; then
    why+=("no systemd to run a scope")
    return 1
  fi
  systemd_args=(systemd-run --scope --quiet --collect)
  [ "$(id -u)" = 0 ] || systemd_args+=(--user)
  systemd_args+=(-p "CPUQuota=${percent}%" --)
  if ! "${systemd_args[@]}" true 2>/dev/null; then
    why+=("systemd-run ${systemd_args[*]:1} refused a scope")
    return 1
  fi
  way="systemd-run scope with CPUQuota=${percent}%"
}

cleanup() {
  local pids n
  [ -n "$child" ] && kill "$child" 2>/dev/null
  [ -n "$group" ] || return 0
  # Whatever the command started is in the group too.
  pids="$(cat "$group/cgroup.procs" 2>/dev/null)"
  # shellcheck disable=SC2086
  [ -n "$pids" ] && kill $pids 2>/dev/null
  [ -n "$child" ] && wait "$child" 2>/dev/null
  # A process that ended leaves its group a moment later.
  for n in $(seq 50); do
    rmdir "$group" 2>/dev/null && break
    sleep 0.1
  done
  [ -d "$group" ] && echo "cpu_quota: could not remove $group" >&2
  group=""
}
trap cleanup EXIT
trap 'exit 130' INT TERM

try_v2 || try_v1 || try_systemd || {
  printf 'cpu_quota: no CPU quota can be set on this machine:\n' >&2
  printf '  %s\n' "${why[@]}" >&2
  exit 77
}

if [ "$probe" = 1 ]; then
  echo "$way"
  exit 0
fi

if [ -z "$group" ]; then
  "${systemd_args[@]}" "$@"
  rc=$?
  echo "cpu-quota: $way" >&2
  exit "$rc"
fi

# The command starts inside the group: all of its life runs under the quota.
(
  echo "$BASHPID" >"$group/cgroup.procs" || { echo "cpu_quota: cannot enter $group" >&2; exit 77; }
  exec "$@"
) &
child=$!
wait "$child"
rc=$?
child=""
throttled="$(awk '$1 == "nr_periods" { p = $2 } $1 == "nr_throttled" { t = $2 }
  END { printf "throttled %d of %d periods", t, p }' "$group/cpu.stat" 2>/dev/null)"
echo "cpu-quota: $way, $quota_us us of each $PERIOD_US, $throttled" >&2
exit "$rc"
