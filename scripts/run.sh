#!/usr/bin/env bash
# The demonstration: builds the project, then starts the device simulator with a chain of several
# devices on 127.0.0.2 and the monitor beside it in a folder of its own, demo/monitor/ (its
# settings file names 127.0.0.2; sys/ holds the log viewer). Both run inside a loopback-only
# network namespace. On the display of $DISPLAY the session lasts until the monitor is closed;
# without a display it runs on a virtual one for 25 seconds and a screenshot is saved in
# demo/monitor/screenshot.png (or .xwd when python3 is missing). Closing the monitor ends the
# simulator.
#   scripts/run.sh [number of devices, 1..14; default 7]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
count="${1:-7}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target Vemrak_mon devsim VemrakLogViewer

demo=demo/monitor
mkdir -p "$demo/sys"
cp -f build/monitor/app/Vemrak_mon "$demo/Vemrak_mon"
cp -f build/viewer/VemrakLogViewer "$demo/sys/VemrakLogViewer"
sim="$PWD/build/tools/devsim/devsim"
# A termination board update file made for the demonstration, chosen in the settings file.
"$sim" --make-qrb "$demo/VT53_demo.qrb" --qrb-blocks 64
# A fresh settings file every time: the simulator's address, never a real device's.
printf '[NET]\r\nIP=127.0.0.2\r\nNumIPs=1\r\nIP_1=127.0.0.2\r\n[FW Update]\r\nVT=%s\r\n[COMMON]\r\nAUTOFIND=64\r\n' \
    "$PWD/$demo/VT53_demo.qrb" > "$demo/Vemrak_mon.ini"

# Runs inside the namespace: the simulator in the background, the monitor in the foreground,
# and the simulator stopped when the monitor ends.
session='
    sim="$1"; count="$2"; shot="$3"
    "$sim" --addr 127.0.0.2 --preset "$count" > sim.log 2>&1 &
    simpid=$!
    trap "kill $simpid 2>/dev/null || true" EXIT
    sleep 0.5
    if [ -z "$shot" ]; then
        ./Vemrak_mon
    else
        timeout 25 ./Vemrak_mon &
        monpid=$!
        sleep 20
        cp "$shot/Xvfb_screen0" screenshot.xwd || true
        wait "$monpid" || true
    fi
'
cd "$demo"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec ../../scripts/netns.sh bash -c "$session" session "$sim" "$count" ""
fi
echo "No display: the monitor runs on a virtual display for 25 seconds."
fb="$(mktemp -d)"
trap 'rm -rf "$fb"' EXIT
../../scripts/netns.sh xvfb-run -a -s "-screen 0 1280x900x24 -fbdir $fb" \
    bash -c "$session" session "$sim" "$count" "$fb"
if [ ! -s screenshot.xwd ]; then
    echo "No screenshot was taken." >&2
    exit 1
fi
if command -v python3 >/dev/null && python3 ../../scripts/xwd2png.py screenshot.xwd screenshot.png; then
    rm -f screenshot.xwd
    echo "The monitor ran against the simulated chain; screenshot: $demo/screenshot.png"
else
    echo "The monitor ran against the simulated chain; screenshot: $demo/screenshot.xwd"
fi
