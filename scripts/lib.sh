# Shared by scripts/run, scripts/test and scripts/bench: package installs, builds, a private X display.
# Every step is idempotent and prints nothing when there is nothing to do.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

log() { printf '%s\n' "$*" >&2; }
die() { log "error: $*"; exit 1; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"
    elif command -v sudo >/dev/null 2>&1; then sudo "$@"
    else die "need root (or sudo) to run: $*"; fi
}

# with_progress WHAT LOG SUMMARY COMMAND...: runs COMMAND with its output in LOG and, while it
# runs, says every TAVRIN_PROGRESS_SECONDS (20 by default) how far it got: "  WHAT: <SUMMARY LOG>,
# N s". COMMAND stays in the foreground, so Ctrl+C stops it; returns its exit status.
with_progress() {
    local what="$1" logfile="$2" summary="$3"; shift 3
    local every="${TAVRIN_PROGRESS_SECONDS:-20}" status=0 beat pid
    : >"$logfile"
    (
        start=$SECONDS
        # Ends with the script too: a background loop ignores the Ctrl+C that stops the script.
        while sleep "$every" && kill -0 $$ 2>/dev/null; do
            log "  $what: $("$summary" "$logfile"), $((SECONDS - start)) s"
        done
    ) &
    beat=$!
    TAVRIN_BG_PIDS+=("$beat")
    trap stop_display EXIT
    "$@" >"$logfile" 2>&1 || status=$?
    kill "$beat" 2>/dev/null || true
    wait "$beat" 2>/dev/null || true
    local kept=()
    for pid in "${TAVRIN_BG_PIDS[@]}"; do [ "$pid" = "$beat" ] || kept+=("$pid"); done
    TAVRIN_BG_PIDS=("${kept[@]}")
    return "$status"
}

# What apt-get's log says so far: packages fetched, unpacked and set up of the total.
apt_summary() {
    local total
    total="$(sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p' "$1" | tail -1)"
    printf 'of %s packages %s fetched, %s unpacked, %s set up' "${total:-?}" \
        "$(grep -c '^Get:' "$1")" "$(grep -c '^Unpacking ' "$1")" "$(grep -c '^Setting up ' "$1")"
}

# What ninja's log says so far: the last "[done/total]" step.
ninja_summary() {
    local last
    last="$(grep -o '^\[[0-9]*/[0-9]*\]' "$1" | tail -1 | tr -d '[]' || true)"
    if [ -n "$last" ]; then printf 'step %s of %s' "${last%/*}" "${last#*/}"; else printf 'starting'; fi
}

still_running() { printf 'still running'; }

# ensure_packages [LIST...]: installs the Debian packages named in the lists (by default
# scripts/packages-run.txt, what building and running need, and scripts/packages.txt, everything
# the tests need too) that are not installed yet. A line is a package's name, optionally followed
# by a command: then the package is needed only where that command is missing (a node or npm
# installed some other way is kept). '#' starts a comment.
ensure_packages() {
    local lists=("$@") wanted=() missing=() installed line pkg cmd list
    [ ${#lists[@]} -gt 0 ] || lists=("$ROOT/scripts/packages-run.txt" "$ROOT/scripts/packages.txt")
    for list in "${lists[@]}"; do
        [ -f "$list" ] || continue
        while read -r line; do
            line="${line%%#*}"
            read -r pkg cmd _ <<<"$line" || true
            [ -z "${pkg:-}" ] && continue
            [ -n "${cmd:-}" ] && command -v "$cmd" >/dev/null 2>&1 && continue
            wanted+=("$pkg")
        done < "$list"
    done
    [ ${#wanted[@]} -eq 0 ] && return 0
    # One query for all of them: one per package takes seconds each on a busy machine.
    installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null \
        | awk '/ install ok installed$/ { printf "%s ", $1 }') "
    for pkg in "${wanted[@]}"; do
        [[ "$installed" == *" $pkg "* || " ${missing[*]} " == *" $pkg "* ]] || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    mkdir -p "$ROOT/out"
    log "installing ${#missing[@]} Debian packages (and what they need): ${missing[*]}"
    with_progress "updating the package lists" "$ROOT/out/apt.log" still_running \
        as_root apt-get update || { cat "$ROOT/out/apt.log" >&2; die "apt-get update failed"; }
    with_progress "installing packages" "$ROOT/out/apt.log" apt_summary \
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=900 \
        --no-install-recommends "${missing[@]}" \
        || { tail -30 "$ROOT/out/apt.log" >&2; die "apt-get could not install: ${missing[*]} (log: out/apt.log)"; }
}

# Installs the page's npm packages (pinned in practice/package-lock.json) when they are missing.
ensure_node_modules() {
    [ -f "$ROOT/practice/package-lock.json" ] || return 0
    if [ ! -d "$ROOT/practice/node_modules" ] || [ "$ROOT/practice/package-lock.json" -nt "$ROOT/practice/node_modules" ]; then
        (cd "$ROOT/practice" && npm ci --silent --no-audit --no-fund >/dev/null) || die "npm ci failed in practice/"
        touch "$ROOT/practice/node_modules"
    fi
}

# configure_and_build DIR [--target=NAME...] [cmake args...]: configures DIR with Ninja (again only
# when the arguments changed) and builds it, or only the targets named, saying how far the build
# got as it goes; the build log is shown only when the build fails. The tests and benchmarks are
# on unless the arguments turn them off (a later -D wins), so a tree that scripts/run configured
# without them gets them back when scripts/test configures it.
configure_and_build() {
    local dir="$1"; shift
    local target=()
    while [[ "${1:-}" == --target=* ]]; do target+=(--target "${1#--target=}"); shift; done
    local args="$*" stamp="$ROOT/$dir/.tavrin-args"
    local launcher=()
    mkdir -p "$ROOT/$dir" "$ROOT/out"
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    if [ ! -f "$ROOT/$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$args" ]; then
        with_progress "configuring $dir" "$ROOT/$dir/tavrin-configure.log" still_running \
            cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja "${launcher[@]}" -DTAVRIN_TESTS=ON -DTAVRIN_BENCH=ON "$@" \
            || { cat "$ROOT/$dir/tavrin-configure.log" >&2; die "configure of $dir failed"; }
        printf '%s' "$args" >"$stamp"
    fi
    if ! with_progress "building $dir" "$ROOT/$dir/tavrin-build.log" ninja_summary \
            cmake --build "$ROOT/$dir" -j "$(nproc)" "${target[@]}"; then
        grep -E 'error|Error|FAILED' -A5 "$ROOT/$dir/tavrin-build.log" | head -150 >&2
        die "build of $dir failed (full log: $dir/tavrin-build.log)"
    fi
}

# start_display: a private Xvfb with openbox as the window manager; stopped when the script exits.
# Sets DISPLAY. Returns only once openbox manages the screen (dies otherwise): a window mapped
# before that would never get a frame or the focus.
TAVRIN_BG_PIDS=()
stop_display() {
    local pid
    for pid in "${TAVRIN_BG_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    TAVRIN_BG_PIDS=()
}
# start_xvfb FIRST: a private 1920x1080 Xvfb on the first display number from FIRST that it can
# claim, stopped when the script exits; sets XVFB_DISPLAY (":N"). Xvfb reports its number
# (-displayfd) only once it accepts connections, and exits without reporting when another server
# holds the number, so two scripts racing for one number never share a display.
start_xvfb() {
    local n="$1" i pid ready
    ready="$(mktemp)"
    trap stop_display EXIT
    for ((; n < $1 + 60; n++)); do
        { [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; } && continue
        : >"$ready"
        Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -ac -displayfd 3 3>"$ready" >/dev/null 2>&1 &
        pid=$!
        for i in $(seq 1 1200); do
            [ -s "$ready" ] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        if [ "$(cat "$ready")" = "$n" ] && kill -0 "$pid" 2>/dev/null; then
            TAVRIN_BG_PIDS+=("$pid")
            rm -f "$ready"
            XVFB_DISPLAY=":$n"
            return 0
        fi
        kill "$pid" 2>/dev/null || true
    done
    rm -f "$ready"
    die "no Xvfb could be started on a display from :$1 to :$((n - 1))"
}

# openbox on DISPLAY, up to three starts: one that exits before it manages the screen is started
# again; a manager that never comes up is an error.
start_openbox() {
    local attempt i pid
    for attempt in 1 2 3; do
        openbox --sm-disable >/dev/null 2>&1 &
        pid=$!
        for i in $(seq 1 1200); do
            kill -0 "$pid" 2>/dev/null || break
            if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
                sleep 0.2
                if kill -0 "$pid" 2>/dev/null; then TAVRIN_BG_PIDS+=("$pid"); return 0; fi
                break
            fi
            sleep 0.05
        done
        kill "$pid" 2>/dev/null || true
        log "openbox on $DISPLAY did not come up (attempt $attempt)"
    done
    die "openbox would not start on $DISPLAY"
}

start_display() {
    start_xvfb 90
    export DISPLAY="$XVFB_DISPLAY"
    start_openbox
}

# start_weston: a Wayland session for tests: a private Xvfb hosting a nested weston with XWayland
# (the x11 backend: with the headless one the compositor has no pointer for XTest). Stopped when
# the script exits. Sets WESTON_X_DISPLAY (XWayland's display, ":N"), WESTON_WAYLAND_DISPLAY (the
# Wayland socket's name) and WESTON_RUNTIME_DIR (the XDG_RUNTIME_DIR that holds it); DISPLAY is
# left alone.
start_weston() {
    local i
    start_xvfb 150
    WESTON_RUNTIME_DIR="$(mktemp -d /tmp/tavrin-weston-XXXXXX)"
    chmod 700 "$WESTON_RUNTIME_DIR"
    WESTON_WAYLAND_DISPLAY="tavrin-wl-$$"
    DISPLAY="$XVFB_DISPLAY" XDG_RUNTIME_DIR="$WESTON_RUNTIME_DIR" weston --backend=x11-backend.so --xwayland \
        --idle-time=0 --socket="$WESTON_WAYLAND_DISPLAY" --width=1920 --height=1080 \
        --log="$WESTON_RUNTIME_DIR/weston.log" >/dev/null 2>&1 &
    TAVRIN_BG_PIDS+=($!)
    WESTON_X_DISPLAY=""
    for i in $(seq 1 200); do
        WESTON_X_DISPLAY="$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WESTON_RUNTIME_DIR/weston.log" 2>/dev/null | head -1)"
        [ -n "$WESTON_X_DISPLAY" ] && break
        sleep 0.05
    done
    [ -n "$WESTON_X_DISPLAY" ] || die "weston did not start XWayland (log: $WESTON_RUNTIME_DIR/weston.log)"
    # weston starts XWayland and its window manager with the first X client; one mapped while they
    # start is placed by weston itself (where X does not say). This first client waits for both.
    for i in $(seq 1 1200); do
        DISPLAY="$WESTON_X_DISPLAY" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    DISPLAY="$WESTON_X_DISPLAY" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
        || die "weston's X window manager did not start (log: $WESTON_RUNTIME_DIR/weston.log)"
    export WESTON_X_DISPLAY WESTON_WAYLAND_DISPLAY WESTON_RUNTIME_DIR
}

ci_flags() {
    if [ -n "${CI:-}" ]; then echo "-DTAVRIN_WERROR=ON"; fi
}

# start_sway: a headless sway for the Wayland tests.
source "$ROOT/scripts/lib-sway.sh"

# start_mutter_portal: a headless mutter behind the real desktop portal for the Wayland tests.
source "$ROOT/scripts/lib-mutter.sh"

# start_kwin_portal: a headless kwin behind KDE's portal backend and the real desktop portal.
source "$ROOT/scripts/lib-kwin.sh"
