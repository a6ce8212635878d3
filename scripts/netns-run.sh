#!/usr/bin/env bash
# Runs a command in a network namespace of its own that holds only loopback,
# so that GigE Vision discovery (a broadcast) never leaves the machine.
set -euo pipefail
if [ $# -eq 0 ]; then
    echo "usage: $0 command [arguments...]" >&2
    exit 2
fi
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
exec $sudo unshare --net -- sh -c 'ip link set lo up && exec "$@"' netns-run "$@"
