#!/usr/bin/env bash
# A headless Wayland desktop of its own: COMPOSITOR (sway, kwin or gnome-shell) on a 1920x1080
# virtual output, with XWayland and a native window (a GTK window, app id "dovu-native", see
# native_window.py) beside whatever is run in it. Everything lives in FOLDER (a fresh, empty folder).
# Usage: wayland-session.sh COMPOSITOR FOLDER [EXTENSION...]
# Each EXTENSION folder (GNOME Shell only) is installed for the desktop's user and enabled.
# When the desktop is up, FOLDER/session.env holds the variables its clients need, one NAME=VALUE
# a line (WAYLAND_DISPLAY, DISPLAY, XDG_RUNTIME_DIR; sway's SWAYSOCK, or the desktop's own
# DBUS_SESSION_BUS_ADDRESS, and under GNOME the XAUTHORITY of its XWayland; the native window's
# NATIVE_WINDOW_PID);
# the script then waits until it is ended (SIGTERM), and ends the desktop with it. Where the
# desktop cannot start it writes why to FOLDER/unavailable and exits with 77.
set -uo pipefail
compositor="$1"
folder="$(cd "$2" && pwd)"
extensions=("${@:3}")
runtime="$folder/runtime"
log="$folder/compositor.log"
nativeAppId="dovu-native"
nativeWindow="$(cd "$(dirname "$0")" && pwd)/native_window.py"
children=()
asUser=()

unavailable() {
  echo "$*" >"$folder/unavailable"
  echo "wayland-session: $*" >&2
  exit 77
}

finish() {
  for pid in "${children[@]}"; do
    kill -TERM "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  exit 0
}
trap finish TERM INT

need() {
  for program in "$@"; do
    command -v "$program" >/dev/null || unavailable "$program is not installed (scripts/install-deps.sh installs it)"
  done
}

# Waits up to 30 s, while the compositor runs, until COMMAND succeeds.
waitUntil() {
  for _ in $(seq 300); do
    "$@" && return 0
    kill -0 "${children[0]}" 2>/dev/null || unavailable "$compositor ended at start: $(tail -n 3 "$log" | tr '\n' ' ')"
    sleep 0.1
  done
  unavailable "$compositor did not start within 30 s: $(tail -n 3 "$log" | tr '\n' ' ')"
}

# Waits for FILE to hold a line matching PATTERN.
waitFor() {
  waitUntil grep -qs -- "$2" "$1"
}

busAddress() {
  echo "unix:path=$folder/$1_bus_socket"
}

# A bus daemon of the desktop's own (NAME session or system), empty but for what the desktop
# puts there.
startBus() {
  dbus-daemon --session --nofork --address="$(busAddress "$1")" >/dev/null 2>&1 &
  children+=($!)
  for _ in $(seq 50); do
    [ -S "$folder/$1_bus_socket" ] && return 0
    sleep 0.1
  done
  unavailable "the $1 bus daemon did not start"
}

mkdir -p "$runtime" "$folder/home"
chmod 700 "$runtime"
# The XWayland server lets in only the user who started it; tests run as another user.
allowRoot="command -v xhost >/dev/null && xhost +si:localuser:$(id -un) >/dev/null"

case "$compositor" in
sway)
  need sway Xwayland
  # sway refuses to run as root: there it runs as the unprivileged user nobody, in folders it owns.
  if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || unavailable "sway refuses root and setpriv is missing"
    chown -R 65534:65534 "$runtime" "$folder/home"
    chmod 755 "$folder"
    asUser=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  fi
  cat >"$folder/sway.config" <<CONFIG
xwayland force
output HEADLESS-1 resolution 1920x1080 position 0 0
exec sh -c '$allowRoot; printf "WAYLAND_DISPLAY=%s\nDISPLAY=%s\nSWAYSOCK=%s\nXDG_RUNTIME_DIR=%s\n" "\$WAYLAND_DISPLAY" "\$DISPLAY" "\$SWAYSOCK" "$runtime" >"$runtime/session.env.part"; mv "$runtime/session.env.part" "$runtime/session.env"'
CONFIG
  chmod 644 "$folder/sway.config"
  "${asUser[@]}" env -i PATH="$PATH" HOME="$folder/home" XDG_RUNTIME_DIR="$runtime" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$folder/sway.config" >"$log" 2>&1 &
  children+=($!)
  waitFor "$runtime/session.env" '^XDG_RUNTIME_DIR='
  cp "$runtime/session.env" "$folder/session.env.part"
  ;;
kwin)
  need kwin_wayland Xwayland dbus-daemon
  startBus session
  # Its file capability makes KWin exit when root starts it: a plain copy has none.
  cp /usr/bin/kwin_wayland "$folder/kwin_wayland"
  # What KWin starts once its XWayland runs, with the session's variables.
  cat >"$folder/kwin-start.sh" <<START
#!/bin/sh
$allowRoot
printf 'WAYLAND_DISPLAY=%s\nDISPLAY=%s\nDBUS_SESSION_BUS_ADDRESS=%s\nXDG_RUNTIME_DIR=%s\n' "\$WAYLAND_DISPLAY" "\$DISPLAY" "\$DBUS_SESSION_BUS_ADDRESS" "$runtime" >"$folder/session.env.part"
START
  chmod +x "$folder/kwin-start.sh"
  env -i PATH="$PATH" HOME="$folder/home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=wayland \
    DBUS_SESSION_BUS_ADDRESS="$(busAddress session)" "$folder/kwin_wayland" --virtual --width 1920 --height 1080 --xwayland \
    --socket dovu-wayland --no-lockscreen "$folder/kwin-start.sh" >"$log" 2>&1 &
  children=($! "${children[@]}")
  waitFor "$folder/session.env.part" '^XDG_RUNTIME_DIR='
  ;;
gnome-shell)
  need gnome-shell Xwayland dbus-daemon
  enabled=()
  for extension in "${extensions[@]}"; do
    mkdir -p "$folder/home/.local/share/gnome-shell/extensions"
    cp -r "$extension" "$folder/home/.local/share/gnome-shell/extensions/"
    enabled+=("'$(basename "$extension")'")
  done
  mkdir -p "$folder/home/.config/glib-2.0/settings"
  printf '[org/gnome/shell]\nenabled-extensions=[%s]\n' "$(IFS=,; echo "${enabled[*]}")" \
    >"$folder/home/.config/glib-2.0/settings/keyfile"
  startBus session
  # The shell asks the system bus for logind: an empty bus of its own answers that nobody is there.
  startBus system
  env -i PATH="$PATH" HOME="$folder/home" XDG_RUNTIME_DIR="$runtime" GSETTINGS_BACKEND=keyfile \
    XDG_CONFIG_HOME="$folder/home/.config" XDG_DATA_HOME="$folder/home/.local/share" \
    DBUS_SESSION_BUS_ADDRESS="$(busAddress session)" DBUS_SYSTEM_BUS_ADDRESS="$(busAddress system)" \
    gnome-shell --wayland --headless --virtual-monitor 1920x1080 --wayland-display dovu-wayland >"$log" 2>&1 &
  children=($! "${children[@]}")
  waitFor "$log" 'Using public X11 display'
  display="$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)"
  # Its XWayland lets in the holders of the cookie it writes into the runtime folder.
  waitUntil compgen -G "$runtime/.mutter-Xwaylandauth.*" >/dev/null
  {
    echo "WAYLAND_DISPLAY=dovu-wayland"
    echo "DISPLAY=$display"
    echo "XAUTHORITY=$(ls -d "$runtime"/.mutter-Xwaylandauth.* | head -n 1)"
    echo "DBUS_SESSION_BUS_ADDRESS=$(busAddress session)"
    echo "XDG_RUNTIME_DIR=$runtime"
  } >"$folder/session.env.part"
  ;;
*)
  unavailable "no such compositor: $compositor (sway, kwin or gnome-shell)"
  ;;
esac

# The native window, as the compositor's user, with only the Wayland connection.
[ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null ||
  unavailable "Debian's python3 with GTK's bindings (gir1.2-gtk-3.0) is not installed"
"${asUser[@]}" env -i PATH="$PATH" HOME="$folder/home" XDG_RUNTIME_DIR="$runtime" GDK_BACKEND=wayland \
  WAYLAND_DISPLAY="$(sed -n 's/^WAYLAND_DISPLAY=//p' "$folder/session.env.part")" \
  /usr/bin/python3 "$nativeWindow" "$nativeAppId" >"$folder/native-window.log" 2>&1 &
children+=($!)
nativePid=$!
waitFor "$folder/native-window.log" '^shown'
echo "NATIVE_WINDOW_PID=$nativePid" >>"$folder/session.env.part"
mv "$folder/session.env.part" "$folder/session.env"
while true; do
  kill -0 "${children[0]}" 2>/dev/null || break
  sleep 0.2 &
  wait $!
done
finish
