#!/usr/bin/env bash
# Figures of the modem firmware write, inside the loopback-only network namespace:
#   the monitor's CPU time per block cycle and for the start's 2 MB file read (Google Benchmark; no
#   goal), the block cycle against its floor, a copy of the same 256-byte block into a packet and
#   the checksums of it and its acknowledgement, measured in turns (goal at most 80 times), then a
#   whole write with the real timers against the simulated board: its wall time against the floor
#   (one 150 ms receive drain per block), the CPU time per block (goal at most 2000 us) and the peak
#   memory; fails when a figure is past its goal or the written image differs.
#   scripts/bench-fwzk.sh [image bytes]     (default 2097151, the largest image: about 21 minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build-bench
cmake -S . -B "$build" -G Ninja -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_fwzk bench_fwzk_write
status=0
scripts/netns.sh "$build/tools/bench/fwzk/bench_fwzk" --benchmark_counters_tabular=true || status=1
echo
size="${1:-2097151}"
echo "A whole write of $size bytes with the real timers:"
if [ -x /usr/bin/time ]; then
    scripts/netns.sh /usr/bin/time -v "$build/tools/bench/fwzk/bench_fwzk_write" "$size" 2> "$build/fwzk-time.txt" ||
        status=1
    grep -E "Maximum resident set size" "$build/fwzk-time.txt" | sed 's/^[[:space:]]*\(.*\)/memory: \1 (no goal)/'
else
    scripts/netns.sh "$build/tools/bench/fwzk/bench_fwzk_write" "$size" || status=1
fi
exit "$status"
