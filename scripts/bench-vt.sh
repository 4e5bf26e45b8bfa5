#!/usr/bin/env bash
# Figures of the termination boards' flash transfers, inside the loopback-only network namespace:
# the wall time of a settings read and of a firmware write of 1008 blocks (about two and a half
# minutes) against the window of the transfer's pacing, the monitor's CPU time per block (goal for
# the firmware write at most 2.5 ms), and its peak memory. Fails when a figure is outside its goal.
#   scripts/bench-vt.sh [blocks, 1..1008; default 1008]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build-bench
cmake -S . -B "$build" -G Ninja -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_vt devsim
status=0
if [ -x /usr/bin/time ]; then
    scripts/netns.sh /usr/bin/time -v "$build/tools/bench/core/bench_vt" "$build/tools/devsim/devsim" "${1:-1008}" \
        2> "$build/vt-time.txt" || status=$?
    grep -E "Maximum resident set size" "$build/vt-time.txt" | sed 's/^[[:space:]]*\(.*\)/memory: \1 (no goal)/'
else
    scripts/netns.sh "$build/tools/bench/core/bench_vt" "$build/tools/devsim/devsim" "${1:-1008}" || status=$?
fi
exit "$status"
