#!/usr/bin/env bash
# Figures of the monitor core, inside the loopback-only network namespace:
#   answers per second through the answer parser and dispatch (Google Benchmark, the median of five
#   repetitions; no goal), then the board answer and 16 queued answers with one drain against their
#   floor, a copy and checksum check of the same datagrams, measured in turns (goals: at most 12 and
#   14 times), and
#   the time to discover a simulated chain of 14 devices against its floor, one second for each
#   probe the pair order needs (the probes sent must be exactly those; goal: at most 5 % above).
# Exits non-zero when a figure misses its goal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build-bench
cmake -S . -B "$build" -G Ninja -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_core bench_discovery
status=0
scripts/netns.sh "$build/tools/bench/core/bench_core" --benchmark_counters_tabular=true \
    --benchmark_repetitions=5 --benchmark_display_aggregates_only=true || status=1
echo
echo "Discovery of a chain of 14 devices (about 20 s):"
if [ -x /usr/bin/time ]; then
    scripts/netns.sh /usr/bin/time -v "$build/tools/bench/core/bench_discovery" 14 2> "$build/discovery-time.txt" ||
        status=1
    grep -E "Maximum resident set size" "$build/discovery-time.txt" | sed 's/^[[:space:]]*\(.*\)/memory: \1 (no goal)/'
else
    scripts/netns.sh "$build/tools/bench/core/bench_discovery" 14 || status=1
fi
exit "$status"
