#!/bin/sh
# tavrin-read --window on rendered window snapshots: the game found by its anchor and read, the
# end-of-game panel and its amount, and a file that is no picture.
set -eu
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

echo '{"screen": "table", "player": ["10h", "6s"], "dealer": ["9c", "X"], "hit": true,
       "window": {"width": 1280, "height": 900, "gameX": 700, "gameY": 420}}' >"$tmp/t.json"
"$bin/tavrin-render" "$tmp/t.json" "$tmp/t.bmp"
out="$("$bin/tavrin-read" --window "$tmp/t.bmp")"
echo "$out" | grep -q '"onTable": true' || { echo "not read: $out"; exit 1; }
echo "$out" | grep -q '"player": \["10h", "6s"\]' || { echo "wrong hand: $out"; exit 1; }
echo "$out" | grep -q '"anchor": \[837, 461\], "resultPanel": false' || { echo "wrong anchor: $out"; exit 1; }

echo '{"screen": "table", "window": {"width": 1280, "height": 900, "gameX": 300, "gameY": 200,
       "resultPanel": 75}}' >"$tmp/p.json"
"$bin/tavrin-render" "$tmp/p.json" "$tmp/p.bmp"
out="$("$bin/tavrin-read" --window "$tmp/p.bmp")"
echo "$out" | grep -q '"resultPanel": true, "resultAmount": 75}' || { echo "panel not read: $out"; exit 1; }

printf 'not a picture' >"$tmp/x.bmp"
rc=0
"$bin/tavrin-read" --window "$tmp/x.bmp" 2>/dev/null || rc=$?
[ "$rc" -eq 2 ] || { echo "junk gave status $rc"; exit 1; }
echo ok
