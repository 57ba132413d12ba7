# shellcheck shell=bash
# Sourced by the scripts that run the app on a desktop of their own: a private home and runtime
# folder, and on demand a session bus, a virtual display with a window manager and a sound
# server. Everything started is listed in pids and goes, with the folder, when the script ends.
# The sourcing script defines log() first.

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tenths="$1"
    shift
    for _ in $(seq "$tenths"); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    "$@" >/dev/null 2>&1
}

sandbox="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$sandbox"
}
trap cleanup EXIT
mkdir -p "$sandbox/home" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home" XDG_RUNTIME_DIR="$sandbox/runtime"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP DESKTOP_SESSION

start_bus() {
    local started
    # The daemon's own notices (services it starts) go to its log, not to the terminal.
    started="$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>>"$sandbox/dbus.log")" || return 1
    DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p <<<"$started")"
    export DBUS_SESSION_BUS_ADDRESS
    pids+=("$(sed -n 2p <<<"$started")")
}

# xprop answers 0 for a property the root lacks. The client list comes once the manager has
# taken the windows already there: a window mapped before that may never be managed.
window_manager_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && xprop -root _NET_CLIENT_LIST | grep -q 'window id'
}

# Fails when the display or the window manager does not come up.
start_display() {
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$sandbox/display" >"$sandbox/xvfb.log" 2>&1 &
    pids+=("$!")
    wait_for 100 test -s "$sandbox/display" || return 1
    DISPLAY=":$(head -n 1 "$sandbox/display")"
    export DISPLAY
    openbox >"$sandbox/openbox.log" 2>&1 &
    pids+=("$!")
    wait_for 50 window_manager_ready || return 1
    # Out of the island's way, so hovering never opens it.
    xdotool mousemove 5 1075
}

start_sound() {
    local socket="$XDG_RUNTIME_DIR/pulse/native"
    mkdir -p "$XDG_RUNTIME_DIR/pulse"
    pulseaudio --daemonize=no -n --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no \
        --load="module-null-sink sink_name=null" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$socket" >"$sandbox/pulse.log" 2>&1 &
    pids+=("$!")
    export PULSE_SERVER="unix:$socket"
    wait_for 50 test -S "$socket"
}
