#!/usr/bin/env bash
# The Standalone app on a virtual display: it starts, maps a top-level window
# with the editor in it, and quits cleanly on Ctrl-C (SIGINT, which
# the framework turns into an orderly shutdown of the message loop).
# Usage: standalone-test.sh STANDALONE_BINARY
set -euo pipefail

app="$1"

if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "FAIL: no display and no xvfb-run"; exit 1; }
    exec xvfb-run -a "$0" "$@"
fi
command -v xwininfo >/dev/null || { echo "FAIL: xwininfo is missing (Debian x11-utils)"; exit 1; }

work="$(mktemp -d)"
app_pid=""
cleanup() {
    [ -z "$app_pid" ] || kill -KILL "$app_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The app keeps its audio settings under HOME; leave the user's alone.
export HOME="$work"

"$app" >"$work/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 100); do
    window="$(xwininfo -root -tree 2>/dev/null | grep -m1 '"Vornix": ("Vornix"' || true)"
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: the app exited before showing a window"; cat "$work/app.log"; exit 1; }
    sleep 0.2
done
[ -n "$window" ] || { echo "FAIL: no Vornix window after 20 s"; exit 1; }
echo "window: $window"

# The frame holds the editor under the Standalone's own options bar; the
# editor's layout itself is covered by the editor tests.
# The window exists a moment before it is mapped and sized: wait up to 10 s for that.
window_id="$(awk '{ print $1 }' <<<"$window")"
for _ in $(seq 50); do
    geometry="$(xwininfo -id "$window_id")"
    grep -q "Map State: IsViewable" <<<"$geometry" && break
    sleep 0.2
done
grep -q "Map State: IsViewable" <<<"$geometry" || { echo "FAIL: the window is not viewable"; echo "$geometry"; exit 1; }
width="$(awk '/^ *Width:/ { print $2 }' <<<"$geometry")"
height="$(awk '/^ *Height:/ { print $2 }' <<<"$geometry")"
if [ "$width" -lt 300 ] || [ "$height" -lt 200 ]; then
    echo "FAIL: the window is ${width}x${height}, too small to hold the editor"
    exit 1
fi

sleep 1
kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: the app died after showing its window"; cat "$work/app.log"; exit 1; }
kill -INT "$app_pid"

status=""
for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
        status=0
        wait "$app_pid" || status=$?
        break
    fi
    sleep 0.1
done
[ -n "$status" ] || { echo "FAIL: the app did not quit within 10 s of SIGINT"; exit 1; }
app_pid=""

cat "$work/app.log"
if [ "$status" -ne 0 ]; then
    echo "FAIL: the app exited with $status"
    exit 1
fi
[ -f "$HOME/.config/Vornix.settings" ] || { echo "FAIL: the app did not save its settings on the way out"; exit 1; }
echo "standalone: started, showed a ${width}x${height} window, quit with status 0"
