#!/usr/bin/env bash
# Figures of the monitor, inside the loopback-only network namespace on Qt's offscreen platform:
# the memory at idle with a simulated chain of 14 devices registered (about half a minute), the
# time from start to the windows shown and to the first discovery probe (goal at most 1.25 s, the
# common timer's first second and 250 ms), the main window's time for one short answer against
# the same log lines in a plain widget (goal at most 5 times), then the memory and CPU share under
# a stream of 8192-byte answers at the rate the receive queue takes them (ten minutes by default).
# Then, on the virtual display :70 with the accessibility bus, one short answer without and with a
# listener for text changes (goal: at most 1.5 times). Fails when a goal is missed.
#   scripts/bench-monitor.sh [runs, default 5] [stream seconds, default 600; 0 none]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build-bench
cmake -S . -B "$build" -G Ninja -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_monitor devsim
status=0
QT_QPA_PLATFORM=offscreen scripts/netns.sh "$build/tools/bench/monitor/bench_monitor" "$build/tools/devsim/devsim" \
    "${1:-5}" "${2:-600}" || status=1
echo
scripts/bench-listener-session.sh 70 "$build/tools/bench/monitor/bench_monitor" \
    --listener tools/bench/monitor/text_listener.py || { [ $? -eq 77 ] || status=1; }
exit "$status"
