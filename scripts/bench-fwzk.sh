#!/usr/bin/env bash
# Figures of the modem firmware write, inside the loopback-only network namespace:
#   the monitor's CPU time per block cycle (goal at most 15 us) and for the start's 2 MB file read
#   (Google Benchmark), then a whole write with the real timers against the simulated board: its
#   wall time against the floor (one 150 ms receive drain per block), the CPU time per block (goal
#   at most 2000 us) and the peak memory; fails when the wall time or a CPU time is past its goal
#   or the written image differs.
#   scripts/bench-fwzk.sh [image bytes]     (default 2097151, the largest image: about 21 minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build-bench
cmake -S . -B "$build" -G Ninja -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_fwzk bench_fwzk_write
scripts/netns.sh "$build/tools/bench/fwzk/bench_fwzk" --benchmark_counters_tabular=true
echo
size="${1:-2097151}"
echo "A whole write of $size bytes with the real timers:"
status=0
if [ -x /usr/bin/time ]; then
    scripts/netns.sh /usr/bin/time -v "$build/tools/bench/fwzk/bench_fwzk_write" "$size" 2> "$build/fwzk-time.txt" ||
        status=$?
    grep -E "Maximum resident set size" "$build/fwzk-time.txt" | sed 's/^[[:space:]]*\(.*\)/memory: \1 (no goal)/'
else
    scripts/netns.sh "$build/tools/bench/fwzk/bench_fwzk_write" "$size" || status=$?
fi
exit "$status"
