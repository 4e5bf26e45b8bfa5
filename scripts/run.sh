#!/usr/bin/env bash
# The demonstration: builds the project and opens the log viewer on the sample journal
# (viewer/samples/journal.log, in the monitor's format), inside a loopback-only network namespace.
# On the display of $DISPLAY when it is set; otherwise on a virtual display for 15 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target VemrakLogViewer
viewer=build/viewer/VemrakLogViewer
sample=viewer/samples/journal.log
if [ -n "${DISPLAY:-}" ]; then
    exec scripts/netns.sh "$viewer" "$sample"
fi
echo "No DISPLAY: the viewer runs on a virtual display for 15 seconds."
status=0
scripts/netns.sh xvfb-run -a timeout 15 "$viewer" "$sample" || status=$?
# 124: the viewer was still running when the time was up, as it should be.
if [ "$status" -eq 124 ]; then
    echo "The viewer ran on the sample journal."
    exit 0
fi
exit "$status"
