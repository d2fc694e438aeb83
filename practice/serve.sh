#!/usr/bin/env bash
# Serves the practice table on 127.0.0.1 and, with --browser, shows it in Chromium.
#
#   practice/serve.sh [PORT] [--browser] [--query 'hands=20&seed=7']
#
# PORT defaults to 8765. With --browser, Debian's Chromium opens the table in a window of its own
# (a fresh profile in a temporary folder, at 100 % zoom) on $DISPLAY; the script waits until the
# browser is closed or the script is interrupted, then stops the server and removes the profile.
# Without --browser it serves until interrupted.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
PORT=8765
BROWSER=0
QUERY=""
while [ $# -gt 0 ]; do
    case "$1" in
        --browser) BROWSER=1 ;;
        --query) QUERY="${2:-}"; shift ;;
        [0-9]*) PORT="$1" ;;
        *) echo "usage: practice/serve.sh [PORT] [--browser] [--query QUERY]" >&2; exit 2 ;;
    esac
    shift
done

PIDS=()
PROFILE=""
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "$PROFILE" ] && rm -rf "$PROFILE"
}
trap cleanup EXIT INT TERM

node "$HERE/server.mjs" "$PORT" &
PIDS+=($!)
URL="http://127.0.0.1:$PORT/${QUERY:+?$QUERY}"
for _ in $(seq 1 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && break
    sleep 0.1
done

if [ "$BROWSER" = 1 ]; then
    [ -n "${DISPLAY:-}" ] || { echo "practice/serve.sh: no DISPLAY for the browser" >&2; exit 1; }
    PROFILE="$(mktemp -d /tmp/tavrin-practice-profile.XXXXXX)"
    /usr/bin/chromium --no-sandbox --disable-gpu --disable-quic --no-first-run --no-default-browser-check \
        --disable-background-networking --disable-component-update --disable-sync \
        --password-store=basic --user-data-dir="$PROFILE" \
        --window-position=0,0 --window-size=1150,1000 "$URL" >/dev/null 2>&1 &
    PIDS+=($!)
    wait "${PIDS[1]}" || true
else
    wait "${PIDS[0]}"
fi
