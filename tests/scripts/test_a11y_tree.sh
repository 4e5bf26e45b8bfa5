#!/usr/bin/env bash
# The monitor read through the desktop's accessibility tree on a real X display (a virtual one):
# a D-Bus session with the accessibility bus, the device simulator on 127.0.0.2 with three
# devices, the monitor in a folder of its own with Qt publishing its windows, and a11y_tree.py
# reading the log view, the status bar and the modem journal grid as a screen reader does. Runs
# inside the loopback-only network namespace. Exits with 77 (skipped) when a tool is missing.
#   test_a11y_tree.sh SOURCE-DIR MONITOR DEVSIM
set -uo pipefail
src="$1"
monitor="$2"
sim="$3"
. "$src/scripts/a11y-tools.sh"
need_tools xvfb-run dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3
need_pyatspi

work="$(mktemp -d "${TMPDIR:-/tmp}/vemrak-a11y.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$monitor" "$work/Vemrak_mon"
# The simulator's address, never a real device's.
printf '[NET]\r\nIP=127.0.0.2\r\nNumIPs=1\r\nIP_1=127.0.0.2\r\n[COMMON]\r\nAUTOFIND=64\r\n' > "$work/Vemrak_mon.ini"

session='
    work="$1"; sim="$2"; reader="$3"
    /usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
    bus=$!
    "$sim" --addr 127.0.0.2 --preset 3 > "$work/sim.log" 2>&1 &
    simpid=$!
    # Under the sanitizers: the X keyboard library hands strndup a buffer without a final NUL,
    # which strict string checks take for an overflow; the monitor itself keeps every other check.
    asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:strict_string_checks=0}"
    (cd "$work" && ASAN_OPTIONS="$asan" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
        exec ./Vemrak_mon > mon.log 2>&1) &
    monpid=$!
    trap "kill $monpid $simpid $bus 2>/dev/null" EXIT
    /usr/bin/python3 "$reader" 40
'
status=0
"$src/scripts/netns.sh" xvfb-run -a -s "-screen 0 1280x900x24" \
    dbus-run-session -- bash -c "$session" session "$work" "$sim" "$src/tests/scripts/a11y_tree.py" \
    2> >(grep -v -e 'fd limit' -e '^dbus-daemon' -e 'SpiRegistry daemon' >&2) || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- the monitor's output:"
    cat "$work/Vemrak_mon.log" "$work/mon.log" 2>/dev/null | tail -20
fi
exit "$status"
