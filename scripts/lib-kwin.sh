# A KDE Plasma-like Wayland session for tests, sourced by scripts/lib.sh: a headless kwin with one
# virtual output, PipeWire and WirePlumber, KDE's own portal backend
# (xdg-desktop-portal-kde) and the real xdg-desktop-portal, which picks KDE's backend for
# XDG_CURRENT_DESKTOP=KDE. Everything shares one private session bus and one private runtime
# folder, and stops when the script exits.
#
# Two things differ from a real Plasma session, both because of this machine, not of the program:
# - kwin runs from a copy of its binary: the packaged one carries a file capability
#   (cap_sys_resource) that a container refuses to exec ("Operation not permitted"); the copy has
#   none and runs as any user. The copy keeps the name kwin_wayland: kwin loads its own Qt
#   platform only into a program of that name.
# - No XWayland: kwin aborts when it cannot make /tmp/.X11-unix, and every client here (Chromium
#   with --ozone-platform=wayland, the pattern window) is a Wayland one.
# - KDE's screen chooser cannot show here (it needs QML modules a headless box lacks), so a test
#   that shares a window seeds the permission store with a restore token for that window
#   (kwin_seed_window_token), exactly what the chooser stores when its user ticks "allow
#   restoring"; the portal then starts the stream with no dialog. Remote control needs no seeding:
#   KDE shows no dialog for it to a program that runs outside a sandbox.
# kwin's virtual outputs never send a monitor stream's frames (kwin sends them only for outputs
# that report their own repaints), so monitor streams are not tested here; window streams are.

# stop_kwin_portal: stops the session; the bus's helpers (permission store, document portal) are
# ended by their process ids and the document portal's mount goes before the folder does.
stop_kwin_portal() {
    MUTTER_PORTAL_RUNTIME_DIR="${KWIN_PORTAL_RUNTIME_DIR:-}" stop_mutter_portal
    KWIN_PORTAL_RUNTIME_DIR=""
}

# kwin_run_script JS: runs JS as a kwin script and prints what it print()s, one line per call, once
# it has run. (kwin writes a script's print() to its log as "js: TEXT"; each run's lines carry a
# tag of their own there, so runs never read each other's.)
kwin_run_script() {
    local dir="$KWIN_PORTAL_RUNTIME_DIR" tag script i
    tag="tavrin-$RANDOM$RANDOM"
    script="$dir/$tag.js"
    printf 'function say(text) { print("%s " + text); }\n%s\nsay("end");\n' "$tag" "$1" >"$script"
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.loadScript "$script" "$tag" >/dev/null 2>&1 || return 1
    # start() runs every script loaded and not yet running.
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.start >/dev/null 2>&1 || return 1
    for i in $(seq 1 50); do grep -q "$tag end" "$dir/kwin.log" && break; sleep 0.1; done
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.unloadScript "$tag" >/dev/null 2>&1 || true
    rm -f "$script"
    grep -q "$tag end" "$dir/kwin.log" || return 1
    grep -o "$tag .*" "$dir/kwin.log" | sed "s/^$tag //" | grep -v '^end$' || true
}

# kwin_script_windows: one line per normal window kwin manages, "UUID<TAB>resourceClass<TAB>caption".
# The UUID is the one KDE's portal names the window by.
kwin_script_windows() {
    kwin_run_script 'var list = workspace.clientList();
for (var i = 0; i < list.length; ++i)
    if (list[i].normalWindow) say(list[i].internalId + "\t" + list[i].resourceClass + "\t" + list[i].caption);'
}

# kwin_move_window CLASS X Y: moves every normal window whose resource class is CLASS so that its
# frame's top-left corner is at (X, Y); prints its new frame as "X Y W H".
kwin_move_window() {
    kwin_run_script "var list = workspace.clientList();
for (var i = 0; i < list.length; ++i) {
    var w = list[i];
    if (!w.normalWindow || w.resourceClass != \"$1\") continue;
    w.frameGeometry = { x: $2, y: $3, width: w.frameGeometry.width, height: w.frameGeometry.height };
    say(w.frameGeometry.x + \" \" + w.frameGeometry.y + \" \" + w.frameGeometry.width + \" \" + w.frameGeometry.height);
}"
}

# kwin_seed_window_token CLASS_REGEX TOKEN_FILE [TRIES]: finds the newest window whose resource
# class matches CLASS_REGEX (waiting up to TRIES tenths of a second for it), stores in the
# permission store a restore token that shares that window, as KDE's chooser would, and writes the
# token to TOKEN_FILE, where the program keeps its window token. Fails when no such window shows.
kwin_seed_window_token() {
    local class="$1" file="$2" tries="${3:-100}" uuid="" token i
    for i in $(seq 1 "$tries"); do
        uuid="$(kwin_script_windows | awk -F '\t' -v c="$class" '$2 ~ c { u = $1 } END { print u }')"
        [ -n "$uuid" ] && break
        sleep 0.1
    done
    [ -n "$uuid" ] || { log "kwin shows no window of class $class"; return 1; }
    token="$(cat /proc/sys/kernel/random/uuid)"
    /usr/bin/python3 "$ROOT/tests/wayland/portal/kde_restore_data.py" "$token" "$uuid" || return 1
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$token" >"$file"
    chmod 600 "$file"
}

# The path of xdg-desktop-portal-kde: Debian keeps it in the multiarch libexec folder.
kwin_portal_kde_program() {
    local p
    for p in /usr/lib/*/libexec/xdg-desktop-portal-kde /usr/libexec/xdg-desktop-portal-kde \
            /usr/lib/xdg-desktop-portal-kde; do
        [ -x "$p" ] && { echo "$p"; return 0; }
    done
    return 1
}

# start_kwin_portal [WxH]: starts the session, its one output WxH (1280x720 unless given), and
# exports what a client needs: XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS, WAYLAND_DISPLAY,
# PIPEWIRE_RUNTIME_DIR, XDG_CURRENT_DESKTOP=KDE, XDG_STATE_HOME and XDG_CONFIG_HOME (private to
# the session), and TAVRIN_PORTAL_DESKTOP=kwin (the KDE portal tests run only where it is set).
# DISPLAY is unset: the session has no X server. Logs stay in $KWIN_PORTAL_RUNTIME_DIR/*.log while it runs;
# a part that does not come up ends the script with its log.
start_kwin_portal() {
    local size="${1:-1280x720}" dir i
    dir="$(mktemp -d /tmp/tavrin-kwin-XXXXXX)"
    chmod 700 "$dir"
    export KWIN_PORTAL_RUNTIME_DIR="$dir"
    trap stop_kwin_portal EXIT
    mkdir -p "$dir/state" "$dir/config" "$dir/bin"
    cp "$(command -v kwin_wayland)" "$dir/bin/kwin_wayland"
    # New windows go where they overlap the others least (one of Plasma's placement choices), so
    # a program's window never opens over the game under test.
    printf '[Windows]\nPlacement=Smart\n' >"$dir/config/kwinrc"

    start_session_services "$dir" KDE

    export WAYLAND_DISPLAY="tavrin-kwin-$$"
    # Software GL and no platform window for kwin itself. (KWIN_COMPOSE=Q is left alone: with it kwin dies when a window stream
    # starts.)
    LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=offscreen \
        "$dir/bin/kwin_wayland" --virtual --width "${size%x*}" --height "${size#*x}" \
        --socket "$WAYLAND_DISPLAY" >"$dir/kwin.log" 2>&1 &
    TAVRIN_BG_PIDS+=($!)
    wait_for_bus_name org.kde.KWin 300 && [ -S "$dir/$WAYLAND_DISPLAY" ] \
        || { cat "$dir/kwin.log" >&2; die "kwin did not start"; }

    QT_QPA_PLATFORM=wayland "$(kwin_portal_kde_program)" >"$dir/portal-kde.log" 2>&1 &
    TAVRIN_BG_PIDS+=($!)
    wait_for_bus_name org.freedesktop.impl.portal.desktop.kde 150 \
        || { cat "$dir/portal-kde.log" >&2; die "xdg-desktop-portal-kde did not start"; }

    /usr/libexec/xdg-desktop-portal --replace >"$dir/portal.log" 2>&1 &
    TAVRIN_BG_PIDS+=($!)
    wait_for_bus_name org.freedesktop.portal.Desktop 100 \
        || { cat "$dir/portal.log" >&2; die "xdg-desktop-portal did not start"; }
    export TAVRIN_PORTAL_DESKTOP=kwin
}

# run_kwin_portal_desktop [WxH]: for callers that are not shell scripts (tests/e2e/lib/kwin.mjs).
# Starts the session, prints each exported variable as NAME=VALUE and then "ready" on stdout, and
# then reads commands from stdin, one a line, answering each with one line:
#   seed CLASS_REGEX TOKEN_FILE   -> "seeded" or "failed" (kwin_seed_window_token)
# It runs until it is sent SIGTERM or its stdin closes; then everything stops.
run_kwin_portal_desktop() {
    start_kwin_portal "$@"
    local name command class file
    for name in XDG_RUNTIME_DIR PIPEWIRE_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY \
            XDG_CURRENT_DESKTOP XDG_SESSION_TYPE XDG_STATE_HOME XDG_CONFIG_HOME TAVRIN_PORTAL_DESKTOP \
            KWIN_PORTAL_RUNTIME_DIR; do
        printf '%s=%s\n' "$name" "${!name}"
    done
    echo ready
    trap 'exit 0' TERM INT
    while read -r command class file; do
        case "$command" in
            seed) if kwin_seed_window_token "$class" "$file"; then echo seeded; else echo failed; fi ;;
            *) echo "unknown command: $command" ;;
        esac
    done
}
