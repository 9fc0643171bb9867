#!/usr/bin/env bash
# The ratios korvelande_bench prints, for this build and an older one side
# by side from one run on this machine, the two binaries in turn:
#   bash bench/bench_compare.sh [--repetitions N] [--rounds R] [--filter RE] NEW_BENCH [OLD_BENCH]
# Each run is NEW_BENCH (then OLD_BENCH) with --benchmark_repetitions=N
# (default 5) --benchmark_report_aggregates_only=true (and
# --benchmark_filter=RE: the ratios whose two sides it keeps); with R
# rounds (default 1, the order swapped each round) the table gives the
# medians of the rounds. "no worse" allows 10 %, about what one ratio moves
# from run to run on a shared machine. One run of both takes about 6 minutes.
set -uo pipefail

usage() {
  sed -n '4p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

reps=5 rounds=1 filter=""
bins=()
while [ $# -gt 0 ]; do
  case "$1" in
    --repetitions | --rounds)
      [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || usage
      if [ "$1" = --rounds ]; then rounds="$2"; else reps="$2"; fi
      shift 2
      ;;
    --filter)
      [ $# -ge 2 ] || usage
      filter="$2"
      shift 2
      ;;
    -*) usage ;;
    *) bins+=("$1"); shift ;;
  esac
done
[ ${#bins[@]} -ge 1 ] && [ ${#bins[@]} -le 2 ] || usage
for b in "${bins[@]}"; do
  [ -x "$b" ] || { echo "bench_compare.sh: not an executable: $b" >&2; exit 2; }
done
names=(new old)

out="$(mktemp)"
trap 'rm -f "$out"' EXIT
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq "$rounds"); do
  order=("${!bins[@]}")
  [ $((r % 2)) = 0 ] && [ ${#bins[@]} = 2 ] && order=(1 0)
  for i in "${order[@]}"; do
    echo "[bench_compare] round $r, ${names[$i]}: ${bins[$i]} (load $(cut -d' ' -f1-3 /proc/loadavg))" >&2
    # The ratio lines, "  LABEL  VALUE  (target ...)", as "SIDE<TAB>LABEL<TAB>VALUE".
    "${bins[$i]}" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
      ${filter:+"--benchmark_filter=$filter"} 2>&1 |
      tee /dev/stderr |
      awk -v side="${names[$i]}" '
        /^Ratios/ { on = 1; next }
        on && /^  / {
          line = $0; sub(/^  +/, "", line)
          if (match(line, / +[0-9.]+( +\(.*\))?$/)) {
            label = substr(line, 1, RSTART - 1); rest = substr(line, RSTART)
            split(rest, f, " ")
            note = rest; sub(/^ +[0-9.]+ */, "", note)
            printf "%s\t%s\t%s\t%s\n", side, label, f[1], note
          }
        }' >>"$out"
    [ "${PIPESTATUS[0]}" = 0 ] || { echo "bench_compare.sh: ${bins[$i]} failed" >&2; exit 1; }
  done
done

echo "korvelande_bench ratios (measured / baseline), medians of $reps repetitions a run," \
  "$rounds run(s) of each${bins[1]:+, side by side, in turn}"
echo "load average $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after ($(nproc) CPUs)"
awk -F'\t' -v two="${#bins[@]}" '
  function med(list,   a, n, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    if (!(($2) in seen)) { seen[$2] = 1; order[++n] = $2 }
    v[$1, $2] = v[$1, $2] " " $3
    # "(target <= 2.0)", met or not per side below, or "(BM_Displacement/13)".
    n4 = $4; sub(/, MISSED\)$/, ")", n4)
    if (n4 ~ /^\(target <= [0-9.]+\)$/) { t = n4; gsub(/[^0-9.]/, "", t); target[$2] = t + 0 }
    else if (n4 != "" && index(" " note[$2] " ", " " n4 " ") == 0) note[$2] = note[$2] == "" ? n4 : note[$2] " " n4
  }
  END {
    printf "%-55s %7s", "ratio", "new"
    if (two == 2) printf " %7s %7s %8s", "old", "new/old", "no worse"
    printf "  %s\n", "note"
    for (k = 1; k <= n; k++) {
      l = order[k]
      a = med(v["new", l])
      printf "%-55s %7.2f", l, a
      if (two == 2) {
        if (v["old", l] == "") printf " %7s %7s %8s", "-", "-", "-"
        else {
          b = med(v["old", l])
          printf " %7.2f %7.2f %8s", b, (b > 0 ? a / b : 0), (a <= 1.1 * b ? "yes" : "NO")
        }
      }
      if (l in target) {
        printf "  (target <= %s: new %s", target[l], (a <= target[l] ? "met" : "MISSED")
        if (two == 2 && v["old", l] != "") printf ", old %s", (b <= target[l] ? "met" : "MISSED")
        printf ")"
      }
      if (note[l] != "") printf "  %s", note[l]
      printf "\n"
    }
  }' "$out"
