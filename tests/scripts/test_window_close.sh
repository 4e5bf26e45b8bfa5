#!/usr/bin/env bash
# Closes the programs' windows as a window manager does, many times over, on virtual X displays
# with the desktop's accessibility bus and a listening screen reader: copies of the monitor and
# of the log viewer start side by side, and at random moments (0.5 s to 10 s after the start,
# while the monitor talks to the device simulator) each gets a WM_DELETE_WINDOW message for its
# main window, for its about box or its journal read dialog (a job), or for its main window while
# one of these modal dialogs is open.
# Every close must be taken: the about box goes, the program ends by itself and the monitor
# has written its settings file. One display runs without a window manager, one under openbox
# (when installed). Prints the counts; fails when a close was lost. Runs inside the loopback-only
# network namespace; exits with 77 (skipped) when a tool is missing.
#   test_window_close.sh SOURCE-DIR MONITOR VIEWER DEVSIM WM-DELETE [SECONDS-PER-DISPLAY]
set -uo pipefail
src="$(realpath "$1")"
monitor="$(realpath "$2")"
viewer="$(realpath "$3")"
sim="$(realpath "$4")"
wmdelete="$(realpath "$5")"
budget="${6:-70}"
if [ "${VEMRAK_IN_NETNS:-}" != "1" ]; then
    exec "$src/scripts/netns.sh" bash "$0" "$@"
fi
. "$src/scripts/a11y-tools.sh"
need_tools Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher xdotool /usr/bin/python3
need_pyatspi

work="$(mktemp -d "${TMPDIR:-/tmp}/vemrak-close.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$src/viewer/samples/journal.log" "$work/journal.log"

# One display: its bus, the screen reader, the simulator and the rounds of copies. Everything
# it starts is its own child and is ended before it returns.
display_run='
    set -uo pipefail
    work="$1"; wm="$2"; monitor="$3"; viewer="$4"; sim="$5"; wmdelete="$6"; budget="$7"; addr="$8"
    reader="$9"
    out="$work/$wm"
    mkdir -p "$out"
    children=()
    stop_all() {
        for p in "${children[@]}"; do kill "$p" 2>/dev/null; done
        wait 2>/dev/null
    }
    trap stop_all EXIT
    Xvfb -displayfd 3 -screen 0 3400x900x24 -nolisten tcp 3>"$out/display" >/dev/null 2>&1 &
    children+=($!)
    for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$out/display")"
    if [ "$wm" = openbox ]; then
        openbox >/dev/null 2>&1 &
        children+=($!)
        sleep 1
    fi
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    children+=($!)
    sleep 0.5
    # A screen reader that listens to what the programs tell, its cache on.
    /usr/bin/python3 -c "
import pyatspi
def seen(e):
    try:
        e.source.name
    except Exception:
        pass
for kind in (\"object:\", \"window:\", \"focus:\"):
    pyatspi.Registry.registerEventListener(seen, kind)
pyatspi.Registry.start()" >/dev/null 2>&1 &
    children+=($!)
    "$sim" --addr "$addr" --preset 3 >/dev/null 2>&1 &
    children+=($!)
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
    # Under the sanitizers: the X keyboard library hands strndup a buffer without a final NUL,
    # which strict string checks take for an overflow; the programs keep every other check.
    [ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"

    # ms to s with three decimals.
    secs() { printf "%d.%03d" $(($1 / 1000)) $(($1 % 1000)); }
    # Random delay in ms between $1 and $2.
    between() { echo $(($1 + RANDOM % ($2 - $1 + 1))); }
    # The window of process $1 whose title matches $2, waited for up to $3 s.
    window_of() {
        local end=$((SECONDS + $3)) w
        while [ $SECONDS -le $end ]; do
            w=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1)
            [ -n "$w" ] && { echo "$w"; return 0; }
            kill -0 "$1" 2>/dev/null || return 1
            sleep 0.2
        done
        return 1
    }
    # Waits up to $2 s for process $1 to end by itself.
    ended() {
        local end=$((SECONDS + $2))
        while [ $SECONDS -le $end ]; do
            kill -0 "$1" 2>/dev/null || return 0
            sleep 0.2
        done
        return 1
    }
    # Waits up to $2 s for window $1 to be unmapped.
    unmapped() {
        local end=$((SECONDS + $2))
        while [ $SECONDS -le $end ]; do
            xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
            sleep 0.2
        done
        return 1
    }
    result() { echo "$1" >> "$out/results"; }

    # One copy of the monitor: slot $1 (its place on the screen and its port), scenario $2.
    monitor_copy() {
        local slot="$1" how="$2" d="$out/mon.$1.$RANDOM"
        mkdir -p "$d"
        cp "$monitor" "$d/Vemrak_mon"
        printf "[NET]\r\nIP=%s\r\nNumIPs=1\r\nIP_1=%s\r\nSRVPORT=%d\r\n[Size]\r\nLeft=%d\r\nTop=20\r\n" \
            "$addr" "$addr" $((20000 + ${addr##*.} * 100 + slot * 4)) $((slot * 1120)) > "$d/Vemrak_mon.ini"
        touch -d "2001-01-01" "$d/Vemrak_mon.ini"
        (cd "$d" && exec ./Vemrak_mon >/dev/null 2>&1) &
        local pid=$! main about
        if ! main=$(window_of $pid "^KX19" 30); then
            result "monitor-$how nostart"; kill $pid 2>/dev/null; wait $pid 2>/dev/null; return
        fi
        # The dialog to open first: the about box from the top bar, or the journal read (a job)
        # through the accessibility tree.
        local title="" dialog=""
        case "$how" in
        *about)
            title="^О программе"
            sleep "$(secs "$(between 500 4000)")"
            xdotool windowraise "$main" mousemove --window "$main" 261 32 click 1 2>/dev/null
            ;;
        *journal)
            title="^Чтение лога"
            timeout 90 /usr/bin/python3 "$reader" $pid "$main" >/dev/null 2>&1
            ;;
        esac
        if [ -n "$title" ] && ! dialog=$(window_of $pid "$title" 8); then
            # The read ended before it could be seen, or a click went astray.
            how=main
        fi
        sleep "$(secs "$(between 500 "$([ "$how" = main ] && echo 10000 || echo 3000)")")"
        if [ "$how" = about ] || [ "$how" = journal ]; then
            "$wmdelete" "$dialog"
            if ! unmapped "$dialog" 8; then
                result "monitor-$how lost"
                "$wmdelete" "$dialog"
                unmapped "$dialog" 8
            else
                result "monitor-$how taken"
            fi
            sleep "$(secs "$(between 0 1500)")"
        fi
        "$wmdelete" "$main"
        if ended $pid 15; then
            if [ "$(stat -c %Y "$d/Vemrak_mon.ini")" -lt 1000000000 ]; then
                result "monitor-$how unsaved"
            else
                result "monitor-$how taken"
            fi
        else
            result "monitor-$how lost"
            # The second close, as an operator tries again.
            "$wmdelete" "$main" 2>/dev/null
            ended $pid 10 || { result "monitor-$how lost-twice"; kill $pid 2>/dev/null; }
        fi
        wait $pid 2>/dev/null
        rm -rf "$d"
    }

    viewer_copy() {
        (cd "$work" && exec "$viewer" journal.log >/dev/null 2>&1) &
        local pid=$! main
        if ! main=$(window_of $pid "Log Viewer" 30); then
            result "viewer-main nostart"; kill $pid 2>/dev/null; wait $pid 2>/dev/null; return
        fi
        sleep "$(secs "$(between 500 10000)")"
        "$wmdelete" "$main"
        if ended $pid 15; then
            result "viewer-main taken"
        else
            result "viewer-main lost"
            "$wmdelete" "$main" 2>/dev/null
            ended $pid 10 || { result "viewer-main lost-twice"; kill $pid 2>/dev/null; }
        fi
        wait $pid 2>/dev/null
    }

    hows=(main about over-about journal over-journal)
    end=$((SECONDS + budget))
    while [ $SECONDS -lt $end ]; do
        copies=()
        monitor_copy 0 "${hows[RANDOM % 5]}" & copies+=($!)
        monitor_copy 1 "${hows[RANDOM % 5]}" & copies+=($!)
        viewer_copy & copies+=($!)
        wait "${copies[@]}"
    done
    touch "$out/results"
'

runs=(plain)
command -v openbox >/dev/null && runs+=(openbox)
pids=()
n=1
for wm in "${runs[@]}"; do
    n=$((n + 1))
    dbus-run-session -- bash -c "$display_run" display "$work" "$wm" "$monitor" "$viewer" "$sim" \
        "$wmdelete" "$budget" "127.0.0.$((40 + n))" "$src/tests/scripts/open_journal_read.py" 2> >(grep -v -e 'fd limit' -e '^dbus-daemon' >&2) &
    pids+=($!)
done
wait "${pids[@]}"

status=0
for wm in "${runs[@]}"; do
    r="$work/$wm/results"
    [ -f "$r" ] || { echo "$wm: no results"; status=1; continue; }
    total=$(grep -c -v -E " (nostart|lost-twice)$" "$r")
    lost=$(grep -c -E ' (lost|unsaved)$' "$r")
    echo "$wm: $lost of $total closes lost; by kind:"
    sort "$r" | uniq -c | sed 's/^/    /'
    [ "$lost" -eq 0 ] && [ "$total" -gt 0 ] || status=1
done
exit "$status"
