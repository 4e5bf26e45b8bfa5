#!/usr/bin/env bash
# Figures of the monitor core, inside the loopback-only network namespace:
#   answers per second through the answer parser and dispatch (Google Benchmark), and
#   the time to discover a simulated chain of 14 devices against one probe a second.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build-bench
cmake -S . -B "$build" -G Ninja -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_core bench_discovery
scripts/netns.sh "$build/tools/bench/core/bench_core" --benchmark_counters_tabular=true
echo
echo "Discovery of a chain of 14 devices (about 20 s):"
if [ -x /usr/bin/time ]; then
    scripts/netns.sh /usr/bin/time -v "$build/tools/bench/core/bench_discovery" 14 2> "$build/discovery-time.txt"
    grep -E "Maximum resident set size" "$build/discovery-time.txt" | sed 's/^[[:space:]]*/memory: /'
else
    scripts/netns.sh "$build/tools/bench/core/bench_discovery" 14
fi
