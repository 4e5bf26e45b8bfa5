#!/usr/bin/env bash
# Figures of the modem journal, inside the loopback-only network namespace:
#   the processor time of one journal answer, alone and through the answer parser (Google
#   Benchmark; no goal), and the wall time to read a full journal of 4096 entries (a window of 1023
#   rows) from the simulator with the read dialog against its floor, ceil(rows / entries a request)
#   requests of one 150 ms receive drain each, for 8, 32 and 128 entries a request; fails when a
#   read makes more requests than that or is past its goal.
#   scripts/bench-zklog.sh [count code ...]      (default 3 5 7: 8, 32 and 128 entries)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build-bench
cmake -S . -B "$build" -G Ninja -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_zklog bench_zklog_read
scripts/netns.sh "$build/tools/bench/zklog/bench_zklog" --benchmark_counters_tabular=true
echo
status=0
if [ -x /usr/bin/time ]; then
    scripts/netns.sh /usr/bin/time -v "$build/tools/bench/zklog/bench_zklog_read" "$@" 2> "$build/zklog-time.txt" ||
        status=$?
    grep -E "Maximum resident set size" "$build/zklog-time.txt" | sed 's/^[[:space:]]*\(.*\)/memory: \1 (no goal)/'
else
    scripts/netns.sh "$build/tools/bench/zklog/bench_zklog_read" "$@" || status=$?
fi
exit "$status"
