#!/usr/bin/env bash
# Starts Vistrel on the current X display under openbox, lets it show its
# cameras for a few seconds and closes it the way a user does, through the
# window manager's close request. Exits with the program's exit status.
# SCREENSHOT=FILE keeps a picture of the screen just before closing.
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 PROGRAM [ARGUMENTS...]" >&2
    exit 2
fi
seconds="${SHOW_SECONDS:-4}"

openbox --sm-disable > /dev/null 2>&1 &
wm=$!
"$@" &
app=$!
stop() {
    kill "$app" 2> /dev/null || true
    kill "$wm" 2> /dev/null || true
}
trap stop EXIT

window="$(timeout 30 xdotool search --sync --onlyvisible --classname vistrel | head -n 1)" || {
    echo "start-and-close: no Vistrel window appeared" >&2
    exit 1
}
sleep "$seconds"
if [ -n "${SCREENSHOT:-}" ]; then
    import -window root "$SCREENSHOT"
fi
wmctrl -i -c "$(printf '0x%08x' "$window")"

for _ in $(seq 1 150); do
    kill -0 "$app" 2> /dev/null || break
    sleep 0.2
done
if kill -0 "$app" 2> /dev/null; then
    echo "start-and-close: Vistrel did not close on the close request" >&2
    exit 1
fi
trap - EXIT
status=0
wait "$app" || status=$?
kill "$wm" 2> /dev/null || true
exit "$status"
