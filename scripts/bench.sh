#!/usr/bin/env bash
# Runs every benchmark program RUNS times (default 3) and prints one table: each goal's measure, the
# goal, the median of its values over the runs, and whether the median meets the goal. Each verdict line
# is also shown on stderr as it comes.
#   scripts/bench.sh [BUILD_DIR] [RUNS] [NAME...]   (BUILD_DIR default build/default, built with TW_BENCH on;
#                                                   NAMEs such as save or physics_step pick programs)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/default}"
runs="${2:-3}"
shift $(($# > 2 ? 2 : $#))
shopt -s nullglob
programs=("$build"/bench/bench_*)
if [ $# -gt 0 ]; then
    programs=()
    for name in "$@"; do programs+=("$build/bench/bench_$name"); done
fi
if [ ${#programs[@]} -eq 0 ]; then
    echo "bench.sh: no benchmark programs in $build/bench (build with TW_BENCH on)" >&2
    exit 1
fi
verdicts="$(mktemp)"
trap 'rm -f "$verdicts"' EXIT
for program in "${programs[@]}"; do
    [ -x "$program" ] || continue
    for ((run = 1; run <= runs; ++run)); do
        echo "bench.sh: $(basename "$program"), run $run of $runs" >&2
        "$program" --benchmark_color=false 2>/dev/null | sed -n 's/.*\(verdict | \)/\1/p' | tee -a "$verdicts" >&2 ||
            echo "bench.sh: $(basename "$program") failed" >&2
    done
done
# Lines: verdict | measure | <= | limit | unit | value | met
awk -F' \\| ' '
    { key = $2; if (!(key in seen)) { seen[key] = 1; order[++n] = key; limit[key] = $4; unit[key] = $5 }
      values[key] = values[key] " " $6 }
    END {
        printf "%-52s | %-14s | %-12s | %s\n", "measure", "goal", "median", "verdict"
        printf "%-52s-|-%-14s-|-%-12s-|-%s\n", "----------------------------------------------------", "--------------", "------------", "-------"
        for (i = 1; i <= n; ++i) {
            k = order[i]
            m = split(substr(values[k], 2), v, " ")
            for (a = 1; a <= m; ++a) for (b = a + 1; b <= m; ++b) if (v[b] + 0 < v[a] + 0) { t = v[a]; v[a] = v[b]; v[b] = t }
            median = (m % 2) ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
            printf "%-52s | <= %-11s | %-12s | %s\n", k, limit[k] " " unit[k], median, (median + 0 <= limit[k] + 0) ? "met" : "missed"
        }
    }' "$verdicts"
