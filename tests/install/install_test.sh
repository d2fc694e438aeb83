#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the layout and the desktop entry, then starts
# the installed program twice with the install folder made read-only: the first run's settings
# (the window's place) must land in $XDG_CONFIG_HOME/tavrin/ and be there for the second run.
# Usage: install_test.sh <build dir>. Needs DISPLAY (an X server with a window manager).
set -euo pipefail
build=$1
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"

for f in bin/tavrin bin/tavrin-read bin/tavrin-advise bin/tavrin-history bin/tavrin-studio \
         share/man/man1/tavrin.1.gz share/man/man1/tavrin-read.1.gz \
         share/doc/tavrin/guide.md share/tavrin/Ondrel.wav share/applications/tavrin.desktop \
         share/icons/hicolor/scalable/apps/tavrin.svg; do
    [[ -e $prefix/$f ]] || fail "missing $f"
done
# The art generator and the renderer need the source tree, and the X11 probe is a developer's
# tool: none of them is installed.
for f in bin/tavrin-render bin/tavrin-art bin/x11probe; do
    [[ ! -e $prefix/$f ]] || fail "$f is installed, but it only works in the source tree"
done
for size in 16 24 32 48 64 128 256; do
    [[ -s $prefix/share/icons/hicolor/${size}x${size}/apps/tavrin.png ]] || fail "missing ${size}px icon"
done
ls "$prefix"/share/doc/tavrin/images/*.png >/dev/null 2>&1 || fail "guide pictures missing"

entry=$prefix/share/applications/tavrin.desktop
desktop-file-validate "$entry" || fail "desktop entry does not validate"
echo "installed desktop entry:"
sed 's/^/  /' "$entry"
grep -qx 'Exec=tavrin' "$entry" && grep -qx 'Icon=tavrin' "$entry" || fail "Exec/Icon"

[[ -n ${DISPLAY:-} ]] || { echo "no DISPLAY: the two runs are skipped"; exit 0; }
chmod -R a-w "$prefix"
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
settings=$XDG_CONFIG_HOME/tavrin/Tavrin.ini

# Starts the installed program and waits for its window: sets pid and id.
start() {
    "$prefix/bin/tavrin" >"$work/run.log" 2>&1 &
    pid=$!
    id=
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --pid "$pid" --name '^Tavrin' 2>/dev/null | head -1 || true)
        [[ -n $id ]] && break
        sleep 0.1
    done
    [[ -n $id ]] || { cat "$work/run.log" >&2; fail "the installed program showed no window"; }
}
# Ends the program with Ctrl+Q and waits for it to exit.
quit() {
    local id=$1
    xdotool windowactivate --sync "$id" >/dev/null 2>&1 || xdotool windowfocus --sync "$id" || true
    xdotool key --clearmodifiers ctrl+q
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
    wait "$pid" || fail "the program ended with an error"
    pid=
}

start
[[ -e $settings ]] && fail "settings written before anything changed"
xdotool windowmove --sync "$id" 333 222 >/dev/null 2>&1 || true
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$id")"
first="$X,$Y"
quit "$id"
[[ -f $settings ]] || fail "no settings in $settings after the first run"
[[ $(stat -c %a "$XDG_CONFIG_HOME/tavrin") == 700 ]] || fail "settings folder is not private"
[[ -e $prefix/bin/Tavrin.ini ]] && fail "settings written beside the installed program"
grep -q '^\[WINDOW\]' "$settings" || fail "the window's place was not saved: $(cat "$settings")"
saved=$(cat "$settings")

start
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$id")"
quit "$id"
[[ "$X,$Y" == "$first" ]] || fail "second run at $X,$Y, the first ended at $first"
[[ $(cat "$settings") == "$saved" ]] || fail "the second run changed the settings"
echo "PASS: settings kept in $settings across two runs"
