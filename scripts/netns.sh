#!/usr/bin/env bash
# Runs a command inside a private network namespace that has only loopback, so nothing it starts
# can reach any address but 127.0.0.0/8. Qt gets a private runtime folder: XDG_RUNTIME_DIR as it
# is when it names a folder, otherwise a fresh one (mode 0700) that goes when the command ends.
#   scripts/netns.sh command [args ...]
set -euo pipefail
runtime=""
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
    runtime="$(mktemp -d "${TMPDIR:-/tmp}/vemrak-runtime.XXXXXX")"
    chmod 0700 "$runtime"
    export XDG_RUNTIME_DIR="$runtime"
fi
if [ "${VEMRAK_IN_NETNS:-}" = "1" ]; then
    cmd=("$@")
else
    flags=(-n)
    [ "$(id -u)" -ne 0 ] && flags=(-r -n)
    cmd=(unshare "${flags[@]}" -- bash -c 'ip link set lo up && export VEMRAK_IN_NETNS=1 && exec "$@"' netns "$@")
fi
if [ -z "$runtime" ]; then
    exec "${cmd[@]}"
fi
trap 'rm -rf "$runtime"' EXIT
status=0
"${cmd[@]}" || status=$?
exit "$status"
