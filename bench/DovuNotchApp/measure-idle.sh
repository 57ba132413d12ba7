#!/usr/bin/env bash
# Measures the idle notch app: CPU time and resident memory over a window (60 s by default),
# on a private virtual display, session bus and home folder, after a settling pause.
# Usage: bench/DovuNotchApp/measure-idle.sh [seconds] [build folder]
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
    # Runs within the private display and bus.
    app="$2" seconds="$3"
    "$app" >"$HOME/app.log" 2>&1 &
    pid=$!
    sleep 5
    clock="$(getconf CLK_TCK)"
    start="$(awk '{print $14 + $15}' "/proc/$pid/stat")"
    sleep "$seconds"
    end="$(awk '{print $14 + $15}' "/proc/$pid/stat")"
    rss="$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")"
    awk -v s="$start" -v e="$end" -v c="$clock" -v t="$seconds" -v r="$rss" \
        'BEGIN { printf "idle over %d s: CPU %.3f %%, RSS %.1f MB\n", t, 100 * (e - s) / c / t, r / 1024 }'
    kill -TERM "$pid"
    wait "$pid" || true
    exit 0
fi

script="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$0")/../.."
seconds="${1:-60}"
build="${2:-build}"
app="$(pwd)/$build/DovuNotch.app/Contents/MacOS/DovuNotch"
[ -x "$app" ] || { echo "build the app first: $app is missing" >&2; exit 1; }

sandbox="$(mktemp -d)"
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home" XDG_RUNTIME_DIR="$sandbox/runtime"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- bash "$script" --inside "$app" "$seconds"
