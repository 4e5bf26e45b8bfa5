#!/usr/bin/env bash
# Figures of the monitor under a flood of datagrams from a stranger's address, inside the
# loopback-only network namespace on Qt's offscreen platform: its CPU share at 10,000 and 50,000
# datagrams a second, the answer to a click through the event loop, and a termination board's
# firmware write through its dialogs without and with a flood of 50,000 a second (goal under the
# flood: at most 1.5 times its pacing, nothing dropped by the kernel at the monitor's socket, every
# request answered), about a minute and a half in all. Exits non-zero past a goal.
#   scripts/bench-flood.sh [seconds a rate, default 10] [blocks of the write, default 40]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build-bench
cmake -S . -B "$build" -G Ninja -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_flood flood_sender devsim
export QT_QPA_PLATFORM=offscreen
scripts/netns.sh "$build/tools/bench/flood/bench_flood" "$build/tools/devsim/devsim" \
    "$build/tools/bench/flood/flood_sender" "${1:-10}" "${2:-40}"
