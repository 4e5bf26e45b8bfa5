#!/usr/bin/env bash
# Runs a benchmark program as the monitor runs beside a screen reader: on a virtual X display
# (DISPLAY number $1) with a D-Bus session, the desktop's accessibility bus and Qt's accessibility
# on, inside the loopback-only network namespace. The program starts the listener itself, so that
# the figures with and without one come from one run. Exits with 77 when a tool is missing.
#   scripts/bench-listener-session.sh DISPLAY-NUMBER PROGRAM [args ...]
set -uo pipefail
cd "$(dirname "$0")/.."
display="$1"
shift
. scripts/a11y-tools.sh
need_tools xvfb-run dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3
need_pyatspi
session='
    /usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
    bus=$!
    trap "kill $bus 2>/dev/null" EXIT
    sleep 1
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$@"
'
scripts/netns.sh xvfb-run -n "$display" -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c "$session" session "$@" \
    2> >(grep -v -e 'fd limit' -e '^dbus-daemon' -e 'SpiRegistry daemon' >&2)
