# A GNOME-like Wayland session for tests, sourced by scripts/lib.sh: a headless mutter with one
# virtual monitor, PipeWire and WirePlumber, and the real xdg-desktop-portal whose
# screen-cast and remote-desktop backend is the forwarding test implementation in
# tests/wayland/portal/ (it approves every request, or refuses when told to). Everything shares
# one private session bus and one private runtime folder, and stops when the script exits.

# The forwarding backend's name as the portal finds it (XDG_CURRENT_DESKTOP must match UseIn).
MUTTER_PORTAL_DESKTOP_NAME=tavrintest

# wait_for_bus_name NAME TRIES: true once NAME has an owner on the session bus.
wait_for_bus_name() {
    local name="$1" tries="$2" i
    for i in $(seq 1 "$tries"); do
        gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.NameHasOwner "$name" 2>/dev/null | grep -q true && return 0
        sleep 0.1
    done
    return 1
}

# Stops the session. The bus started the document portal and the permission store on its own
# (the portal asks for them): they are ended by their process ids, read from the bus while it
# runs, and the document portal's FUSE mount goes with it before the folder is removed.
stop_mutter_portal() {
    local dir="${MUTTER_PORTAL_RUNTIME_DIR:-}" helpers=() name pid i
    if [ -n "$dir" ] && [ -S "$dir/bus" ]; then
        for name in org.freedesktop.portal.Documents org.freedesktop.impl.portal.PermissionStore; do
            pid="$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus                 --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null |
                sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')" || true
            [ -n "$pid" ] && helpers+=("$pid")
        done
    fi
    stop_display
    for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${helpers[@]}"; do
        for i in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    done
    if [ -n "$dir" ]; then
        if mountpoint -q "$dir/doc" 2>/dev/null; then
            fusermount3 -u -z "$dir/doc" 2>/dev/null || umount -l "$dir/doc" 2>/dev/null || true
        fi
        rm -rf "$dir" 2>/dev/null || true
    fi
    MUTTER_PORTAL_RUNTIME_DIR=""
}

# start_session_services DIR DESKTOP: what every portal test session shares, in the private
# runtime folder DIR: exports XDG_RUNTIME_DIR, PIPEWIRE_RUNTIME_DIR, XDG_CURRENT_DESKTOP=DESKTOP,
# XDG_SESSION_TYPE, XDG_STATE_HOME, XDG_CONFIG_HOME and DBUS_SESSION_BUS_ADDRESS, unsets DISPLAY,
# and starts the session bus, PipeWire and WirePlumber (stopped with the script's other
# background processes). A part that does not come up ends the script with its log.
start_session_services() {
    local dir="$1" desktop="$2" i
    export XDG_RUNTIME_DIR="$dir" PIPEWIRE_RUNTIME_DIR="$dir"
    export XDG_CURRENT_DESKTOP="$desktop" XDG_SESSION_TYPE=wayland
    export XDG_STATE_HOME="$dir/state" XDG_CONFIG_HOME="$dir/config"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/bus"
    unset DISPLAY
    dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" >"$dir/dbus.log" 2>&1 &
    TAVRIN_BG_PIDS+=($!)
    wait_for_bus_name org.freedesktop.DBus 50 || { cat "$dir/dbus.log" >&2; die "the session bus did not start"; }

    pipewire >"$dir/pipewire.log" 2>&1 &
    TAVRIN_BG_PIDS+=($!)
    for i in $(seq 1 50); do [ -S "$dir/pipewire-0" ] && break; sleep 0.1; done
    [ -S "$dir/pipewire-0" ] || { cat "$dir/pipewire.log" >&2; die "pipewire did not start"; }
    wireplumber >"$dir/wireplumber.log" 2>&1 &
    TAVRIN_BG_PIDS+=($!)
}

# start_mutter_portal [WxH]: starts the session, its one monitor WxH (1280x720 unless given), and
# exports what a client needs: XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS, WAYLAND_DISPLAY,
# PIPEWIRE_RUNTIME_DIR, XDG_CURRENT_DESKTOP, XDG_STATE_HOME and XDG_CONFIG_HOME (private to the
# session), and TAVRIN_PORTAL_DESKTOP=1 (the portal tests run only where it is set). DISPLAY is
# unset: the session has no X server. Logs stay in $MUTTER_PORTAL_RUNTIME_DIR/*.log while it runs; a part
# that does not come up ends the script with its log.
start_mutter_portal() {
    local size="${1:-1280x720}" dir
    dir="$(mktemp -d /tmp/tavrin-mutter-XXXXXX)"
    chmod 700 "$dir"
    MUTTER_PORTAL_RUNTIME_DIR="$dir"
    trap stop_mutter_portal EXIT
    mkdir -p "$dir/portals" "$dir/state" "$dir/config"
    cp "$ROOT/tests/wayland/portal/$MUTTER_PORTAL_DESKTOP_NAME.portal" "$dir/portals/"

    start_session_services "$dir" "$MUTTER_PORTAL_DESKTOP_NAME"

    export WAYLAND_DISPLAY="tavrin-mutter-$$"
    mutter --headless --virtual-monitor "$size" --wayland --no-x11 --wayland-display="$WAYLAND_DISPLAY" \
        >"$dir/mutter.log" 2>&1 &
    TAVRIN_BG_PIDS+=($!)
    wait_for_bus_name org.gnome.Mutter.RemoteDesktop 150 && [ -S "$dir/$WAYLAND_DISPLAY" ] \
        || { cat "$dir/mutter.log" >&2; die "mutter did not start"; }

    # Debian's own interpreter: python3-gi is installed for it, not for one a user put first.
    /usr/bin/python3 "$ROOT/tests/wayland/portal/forwarding_portal.py" >"$dir/forwarding-portal.log" 2>&1 &
    TAVRIN_BG_PIDS+=($!)
    wait_for_bus_name "org.freedesktop.impl.portal.desktop.$MUTTER_PORTAL_DESKTOP_NAME" 50 \
        || { cat "$dir/forwarding-portal.log" >&2; die "the forwarding portal backend did not start"; }

    XDG_DESKTOP_PORTAL_DIR="$dir/portals" /usr/libexec/xdg-desktop-portal --replace >"$dir/portal.log" 2>&1 &
    TAVRIN_BG_PIDS+=($!)
    wait_for_bus_name org.freedesktop.portal.Desktop 100 \
        || { cat "$dir/portal.log" >&2; die "xdg-desktop-portal did not start"; }
    export TAVRIN_PORTAL_DESKTOP=1
}

# run_mutter_portal_desktop [WxH]: for callers that are not shell scripts (tests/e2e/lib/mutter.mjs).
# Starts the session, prints each exported variable as NAME=VALUE and then "ready" on stdout, and
# runs until it is sent SIGTERM or its stdin closes; then everything stops.
run_mutter_portal_desktop() {
    start_mutter_portal "$@"
    local name
    for name in XDG_RUNTIME_DIR PIPEWIRE_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY \
            XDG_CURRENT_DESKTOP XDG_SESSION_TYPE XDG_STATE_HOME XDG_CONFIG_HOME TAVRIN_PORTAL_DESKTOP \
            MUTTER_PORTAL_RUNTIME_DIR; do
        printf '%s=%s\n' "$name" "${!name}"
    done
    echo ready
    trap 'exit 0' TERM INT
    # A background job's stdin is /dev/null unless it is named: hand it ours through fd 3.
    exec 3<&0
    cat <&3 >/dev/null &
    TAVRIN_BG_PIDS+=($!)
    wait $! || true
}
