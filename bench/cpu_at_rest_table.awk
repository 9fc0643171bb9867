# The table of bench/cpu_at_rest.sh from its results, one line a figure,
# "SIZE SIDE CASE PERCENT" (SIDE new or old): for each size and case the
# median of the rounds (and their lowest-highest), its target, whether it is
# met, and new/old when two builds were measured.
#   awk -v sizes=1920x1080,1024x768 -v cases="run pause iconic" -v two=2 \
#       -f bench/cpu_at_rest_table.awk RESULTS
{ v[$1, $2, $3] = v[$1, $2, $3] " " $4 }
function med(list,   a, n, i, j, t) {
  n = split(list, a, " ")
  for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
  lo = a[1]; hi = a[n]
  return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
END {
  label["run"] = "animating at dly 1"; target["run"] = 10
  label["pause"] = "paused"; target["pause"] = 3
  label["iconic"] = "iconified, animating"; target["iconic"] = 1
  label["dly250"] = "animating at dly 250"
  printf "%-10s %-21s %6s %-13s %7s %4s", "size", "case", "new", "", "target", "met"
  if (two == 2) printf " %6s %-13s %4s %7s", "old", "", "met", "new/old"
  printf "\n"
  ns = split(sizes, S, ","); nc = split(cases, C, " ")
  for (i = 1; i <= ns; i++) for (k = 1; k <= nc; k++) {
    s = S[i]; c = C[k]
    m = med(v[s, "new", c]); spread = sprintf("(%.1f-%.1f)", lo, hi)
    tg = c in target ? sprintf("<= %d", target[c]) : ""
    met = c in target ? (m <= target[c] ? "yes" : "NO") : ""
    printf "%-10s %-21s %6.1f %-13s %7s %4s", s, label[c], m, spread, tg, met
    if (two == 2) {
      o = med(v[s, "old", c]); ospread = sprintf("(%.1f-%.1f)", lo, hi)
      omet = c in target ? (o <= target[c] ? "yes" : "NO") : ""
      printf " %6.1f %-13s %4s %7s", o, ospread, omet, (o > 0 ? sprintf("%.2f", m / o) : "-")
    }
    printf "\n"
  }
}
