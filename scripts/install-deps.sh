#!/usr/bin/env bash
# Installs the Debian packages the project needs. Usage: scripts/install-deps.sh [tests] [screenshots]
#   (none)       what building and running the programs need
#   tests        besides, what building and running the test suite and the benchmarks need
#   screenshots  besides, what scripts/screenshots.sh needs
# Idempotent and quiet: when everything is present it only checks and returns. It waits for
# another package manager that holds the lock, instead of failing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache
  # core libraries
  nlohmann-json3-dev libicu-dev libssl-dev libcurl4-openssl-dev
  libsecret-1-dev libpulse-dev libical-dev libplist-dev libglib2.0-dev
  libtesseract-dev libleptonica-dev tesseract-ocr-eng
  # view layer and windowing
  qt6-base-dev qt6-multimedia-dev libgl-dev libxkbcommon-dev
  # TIFF images on the clipboard; the camera's capture pipeline (V4L2 source, conversion)
  qt6-image-formats-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libxcb1-dev libx11-dev libx11-xcb-dev libxcb-keysyms1-dev libxcb-xinput-dev libxcb-xfixes0-dev
  fonts-inter fonts-dejavu-core fonts-material-design-icons-iconfont
  # the language menu names every language in its own script (Devanagari, Thai, Chinese,
  # Japanese, Korean)
  fonts-noto-core fonts-noto-cjk
  # desktop helpers the programs start or talk to
  xdg-utils zip procps
)

test_packages=(
  # formatting, tests and benchmarks
  clang-format libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  # the tests' stand-in bus services, synthetic key presses, windows' shapes, and the calendar
  # server with its client library
  libsdbus-c++-dev libxcb-xtest0-dev libxcb-shape0-dev libecal2.0-dev evolution-data-server unzip
  # headless browser the page-program tests drive
  chromium
  # test sessions: virtual display, private bus, private sound server, secret service
  xvfb xauth dbus dbus-bin pulseaudio pulseaudio-utils gnome-keyring
  # the desktop's settings tools (gsettings, glib-compile-schemas), and an assistive tool's side
  # of the accessibility bus (its launcher and registry, Debian's python3 with the AT-SPI
  # client bindings)
  libglib2.0-bin at-spi2-core python3-pyatspi
  # GNOME's schemas of custom shortcuts, where the hot key is added on a GNOME Wayland session
  gnome-settings-daemon-common
  # a real music player on the test's sound server and bus; reading the X clipboard from outside
  mpv mpv-mpris xclip
  # a compositing manager to start and stop under the shaped-window tests
  xcompmgr
  # desktop sessions: a resizable display split into monitors, a window manager and its tools
  tigervnc-standalone-server openbox wmctrl x11-xserver-utils
  # Wayland desktops the tests start headless, each with XWayland (sway, KWin, GNOME Shell),
  # and Debian's python3 with GTK for a native window beside the app
  sway xwayland kwin-wayland gnome-shell python3-gi gir1.2-gtk-3.0
  # a pointer of the tests' own inside those desktops, and a keyboard inside sway
  libwayland-dev wtype
  # the GNOME settings daemon that runs a custom shortcut's command
  gnome-settings-daemon
  # a task bar whose tray holds the app's icon
  tint2
  # a second reader of the calendar tests' vdir folders
  khal
)

# scripts/screenshots.sh also needs a window manager and task bar, input and capture tools and a
# player.
screenshot_packages=(openbox tint2 xdotool x11-utils imagemagick mpv mpv-mpris)

for extra in "$@"; do
  case "$extra" in
    tests) packages+=("${test_packages[@]}") ;;
    screenshots) packages+=("${screenshot_packages[@]}") ;;
    *)
      echo "Unknown package set: $extra (expected tests or screenshots)" >&2
      exit 2
      ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Installing ${#missing[@]} package(s): ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another package manager (an update running in the background) may hold the lock for a while.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${wait_for_lock[@]}" update -qq
$sudo apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
