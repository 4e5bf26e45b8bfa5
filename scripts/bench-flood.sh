#!/usr/bin/env bash
# Figures of the monitor under a flood of datagrams from a stranger's address, inside the
# loopback-only network namespace on Qt's offscreen platform: its CPU share at 10,000 and 50,000
# datagrams a second, the answer to a click through the event loop, and a termination board's
# firmware write through its dialogs without and with a flood of 50,000 a second (goal under the
# flood: at most 1.5 times its pacing and every request answered; with the whole receive buffer
# also nothing dropped by the kernel at the monitor's socket), about a minute and a half in all. Then, on the virtual display :71 with the
# accessibility bus, the flood of 50,000 a second in debug mode without and with a listener for
# text changes (goals: clicks within 1 s, and the listener costing at most 1.5 times the datagrams
# taken). Exits non-zero past a goal.
#   scripts/bench-flood.sh [seconds a rate, default 10] [blocks of the write, default 40]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build-bench
cmake -S . -B "$build" -G Ninja -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_flood flood_sender devsim
status=0
QT_QPA_PLATFORM=offscreen scripts/netns.sh "$build/tools/bench/flood/bench_flood" "$build/tools/devsim/devsim" \
    "$build/tools/bench/flood/flood_sender" "${1:-10}" "${2:-40}" || status=1
echo
scripts/bench-listener-session.sh 71 "$build/tools/bench/flood/bench_flood" --listener \
    tools/bench/monitor/text_listener.py "$build/tools/devsim/devsim" "$build/tools/bench/flood/flood_sender" \
    "${1:-10}" || { [ $? -eq 77 ] || status=1; }
exit "$status"
