# A headless sway for the Wayland tests, sourced by scripts/lib.sh. sway refuses to run as root,
# so it runs as an unprivileged user of its own; the tests (root) connect to its sockets, which
# root may do whatever their owner and mode.

TAVRIN_SWAY_USER="${TAVRIN_SWAY_USER:-tavrin-wl}"

ensure_sway_user() {
    id -u "$TAVRIN_SWAY_USER" >/dev/null 2>&1 && return 0
    as_root useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
        "$TAVRIN_SWAY_USER" || die "could not create the user $TAVRIN_SWAY_USER for sway"
}

# Removes the runtime folders of earlier sways that have ended (the exit trap stops a sway but
# leaves its folder): a sway removes its sockets as it ends, so a folder without sockets that is
# over a minute old is stale. One still starting is younger; one running has its sockets.
remove_stale_sway_dirs() {
    local dir
    for dir in /tmp/tavrin-sway-*; do
        [ -d "$dir" ] || continue
        [ -n "$(find "$dir" -maxdepth 1 -type s 2>/dev/null | head -1)" ] && continue
        [ -n "$(find "$dir" -maxdepth 0 -mmin +1 2>/dev/null)" ] || continue
        as_root rm -rf "$dir" "$dir.log"
    done
}

# start_sway [WIDTHxHEIGHT] [SCALE]: a headless sway (pixman renderer, no input devices, no
# XWayland) with one output of that mode (1280x720 by default) and scale (1 by default), stopped
# when the script exits. Exports SWAY_WAYLAND_DISPLAY (the socket's absolute path, usable as a
# client's WAYLAND_DISPLAY), SWAY_RUNTIME_DIR (the sway user's XDG_RUNTIME_DIR that holds it),
# SWAY_OUTPUT (the output's name) and SWAYSOCK (its IPC socket, for swaymsg).
start_sway() {
    local mode="${1:-1280x720}" scale="${2:-1}" dir pid sock i
    command -v sway >/dev/null 2>&1 || die "sway is not installed"
    [[ "$mode" =~ ^[0-9]+x[0-9]+$ ]] || die "start_sway: the mode is WIDTHxHEIGHT, not $mode"
    ensure_sway_user
    remove_stale_sway_dirs
    dir="$(mktemp -d /tmp/tavrin-sway-XXXXXX)"
    as_root chown "$TAVRIN_SWAY_USER:" "$dir"
    as_root chmod 700 "$dir"
    # The one output of the headless backend is HEADLESS-1. No borders and no bar: a fullscreen
    # or tiled client's pixels are then the output's, with nothing drawn over them. The pixman
    # renderer draws the pointer into the output's pixels, so screen copies show it, as on any
    # desktop with a software cursor; the program meets it in the end-to-end case as it would there.
    cat >"$dir/config" <<CONF
output HEADLESS-1 mode $mode scale $scale position 0 0 bg #203040 solid_color
xwayland disable
default_border none
default_floating_border none
focus_follows_mouse no
CONF
    as_root chown "$TAVRIN_SWAY_USER:" "$dir/config"
    as_root runuser -u "$TAVRIN_SWAY_USER" -- env -i PATH=/usr/bin:/bin HOME="$dir" XDG_RUNTIME_DIR="$dir" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
        sway --config "$dir/config" >"$dir.log" 2>&1 &
    pid=$!
    TAVRIN_BG_PIDS+=("$pid")
    trap stop_display EXIT
    sock=""
    for i in $(seq 1 200); do
        sock="$(find "$dir" -maxdepth 1 -type s -name 'wayland-*' 2>/dev/null | head -1)"
        SWAYSOCK="$(find "$dir" -maxdepth 1 -type s -name 'sway-ipc.*' 2>/dev/null | head -1)"
        [ -n "$sock" ] && [ -n "$SWAYSOCK" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$sock" ] && [ -n "$SWAYSOCK" ] || die "sway did not start (log: $dir.log)"
    # runuser may not pass the SIGTERM on: stop sway itself too (its pid is in the IPC socket's name).
    pid="$(basename "$SWAYSOCK" | sed -n 's/^sway-ipc\.[0-9]*\.\([0-9]*\)\.sock$/\1/p')"
    [ -n "$pid" ] && TAVRIN_BG_PIDS+=("$pid")
    SWAY_WAYLAND_DISPLAY="$sock"
    SWAY_RUNTIME_DIR="$dir"
    SWAY_OUTPUT=HEADLESS-1
    export SWAY_WAYLAND_DISPLAY SWAY_RUNTIME_DIR SWAY_OUTPUT SWAYSOCK
}
