#!/usr/bin/env bash
# Installs what is missing (the test suite's packages too), builds, and runs the whole test suite.
# Usage: scripts/test.sh [default|asan|ci] [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
bash scripts/build.sh "$preset"

# Tests never see the user's home, session bus or display: they get a private home, a
# private session bus and a virtual display.
sandbox="$(mktemp -d)"
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home"
export XDG_DATA_HOME="$sandbox/home/.local/share"
export XDG_CONFIG_HOME="$sandbox/home/.config"
export XDG_CACHE_HOME="$sandbox/home/.cache"
export XDG_RUNTIME_DIR="$sandbox/runtime"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

xvfb-run -a -s "-screen 0 1920x1080x24" \
  dbus-run-session -- \
  ctest --preset "$preset" --timeout 300 "$@"
