#!/usr/bin/env bash
# The network namespace script gives Qt a private runtime folder: a fresh 0700 one when none is
# set (gone when the command ends, so a Qt program prints no XDG_RUNTIME_DIR warning), the one
# set otherwise; and the command's exit status comes back.
#   test_netns.sh SOURCE-DIR QT-PROGRAM [ARGS ...]
set -uo pipefail
netns="$1/scripts/netns.sh"
shift
fail=0
check() { # what, got, want
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1: got '$2', want '$3'"
        fail=1
    fi
}

out="$(env -u XDG_RUNTIME_DIR "$netns" bash -c 'echo "$XDG_RUNTIME_DIR"; stat -c "%a %u" "$XDG_RUNTIME_DIR"')"
dir="$(sed -n 1p <<<"$out")"
check "a fresh folder when none is set" "$(sed -n 2p <<<"$out")" "700 $(id -u)"
check "the fresh folder goes afterwards" "$([ -e "$dir" ] && echo there || echo gone)" "gone"

mine="$(mktemp -d)"
check "a folder that is set is used" "$(XDG_RUNTIME_DIR="$mine" "$netns" bash -c 'echo "$XDG_RUNTIME_DIR"')" "$mine"
check "and kept" "$([ -d "$mine" ] && echo there || echo gone)" "there"
rmdir "$mine"
check "a folder that is set but missing is replaced" \
    "$(XDG_RUNTIME_DIR="$mine" "$netns" bash -c '[ "$XDG_RUNTIME_DIR" != "$0" ] && [ -d "$XDG_RUNTIME_DIR" ] && echo fresh' "$mine")" "fresh"

env -u XDG_RUNTIME_DIR "$netns" bash -c 'exit 3'
check "the exit status of the command" "$?" "3"
XDG_RUNTIME_DIR=/ "$netns" bash -c 'exit 4'
check "the exit status of the command, folder set" "$?" "4"

warnings="$(env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen "$netns" "$@" 2>&1 >/dev/null | grep -c XDG_RUNTIME_DIR)"
check "no warning from a Qt program" "$warnings" "0"

[ "$fail" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$fail"
