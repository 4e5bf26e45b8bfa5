#!/usr/bin/env bash
# Runs a command inside a private network namespace that has only loopback, so nothing it starts
# can reach any address but 127.0.0.0/8.
#   scripts/netns.sh command [args ...]
set -euo pipefail
if [ "${VEMRAK_IN_NETNS:-}" = "1" ]; then
    exec "$@"
fi
flags=(-n)
[ "$(id -u)" -ne 0 ] && flags=(-r -n)
exec unshare "${flags[@]}" -- bash -c 'ip link set lo up && export VEMRAK_IN_NETNS=1 && exec "$@"' netns "$@"
