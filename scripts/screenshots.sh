#!/usr/bin/env bash
# Makes the README's pictures (docs/images/*.png) from the running app: a virtual display with a
# window manager, a private session bus and sound server, and a fixed sample home (shelf files, a
# calendar with meetings, sibling apps publishing their records, a playing MPRIS player when mpv
# is installed). The fonts are the tests' own, so the pictures do not depend on this machine's.
# Usage: scripts/screenshots.sh [output folder]   (docs/images by default)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
app="$root/build/DovuNotch.app/Contents/MacOS/DovuNotch"
cli="$root/build/DovuNotch.app/Contents/MacOS/orvonotch-cli"

log() { echo "screenshots: $*" >&2; }
fail() {
    log "$*"
    exit 1
}

# --- the sample home -------------------------------------------------------------------------

# Little-endian numbers as printf escapes; `bytes` writes them out.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)); }
bytes() { printf "$("$@")"; }

# One entry of a WAV's INFO list: its text ends with NUL and is padded to an even length.
info_entry() {
    local size=$((${#2} + 1))
    printf '%s' "$1"
    bytes le32 "$size"
    printf '%s\0' "$2"
    if [ $((size % 2)) -eq 1 ]; then printf '\0'; fi
}

# A WAV of silence with a title and an artist, so the player has something to show: 8 kHz,
# mono, 16-bit.
write_tagged_wav() {
    local file="$1" title="$2" artist="$3" seconds="$4"
    local data=$((seconds * 16000))
    local list=$((4 + 8 + (${#title} + 2) / 2 * 2 + 8 + (${#artist} + 2) / 2 * 2))
    {
        printf 'RIFF'
        bytes le32 $((4 + 8 + 16 + 8 + list + 8 + data))
        printf 'WAVEfmt '
        bytes le32 16
        bytes le16 1
        bytes le16 1
        bytes le32 8000
        bytes le32 16000
        bytes le16 2
        bytes le16 16
        printf 'LIST'
        bytes le32 "$list"
        printf 'INFO'
        info_entry INAM "$title"
        info_entry IART "$artist"
        printf 'data'
        bytes le32 "$data"
        head -c "$data" /dev/zero
    } >"$file"
}

# A calendar of the desktop's local kind with two meetings in the next hours, at whole
# five minutes so the times read naturally.
write_calendar() {
    local folder="$XDG_DATA_HOME/evolution/calendar/system"
    mkdir -p "$folder"
    local now slot
    now="$(date -u +%s)"
    slot=$(((now / 300 + 5) * 300))
    at() { date -u -d "@$1" +%Y%m%dT%H%M%SZ; }
    cat >"$folder/calendar.ics" <<EOF
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//DovuNotch//Sample home//EN
BEGIN:VEVENT
UID:design-review@sample.invalid
DTSTAMP:$(at "$now")
SUMMARY:Design review
DTSTART:$(at "$slot")
DTEND:$(at $((slot + 1800)))
DESCRIPTION:Join https://meet.google.com/abc-defg-hij
END:VEVENT
BEGIN:VEVENT
UID:weekly-sync@sample.invalid
DTSTAMP:$(at "$now")
SUMMARY:Weekly sync
DTSTART:$(at $((slot + 10800)))
DTEND:$(at $((slot + 13500)))
LOCATION:https://acme.zoom.us/j/123456789
END:VEVENT
END:VCALENDAR
EOF
}

# Files on the shelf, staged the way a user would with the command-line tool.
stage_shelf_files() {
    local folder="$HOME/Documents"
    mkdir -p "$folder"
    # Sizes that read like real files'.
    head -c 245760 /dev/zero >"$folder/Quarterly report.pdf"
    head -c 3172 /dev/zero >"$folder/launch-notes.txt"
    head -c 4404019 /dev/zero >"$folder/brand-assets.zip"
    convert -size 640x400 gradient:'#1e6fd9-#52d1dc' "$folder/cover.png"
    for file in "Quarterly report.pdf" cover.png launch-notes.txt brand-assets.zip; do
        "$cli" shelf add "$folder/$file" >/dev/null
    done
}

# A sibling app of the suite as the app sees one: a bundle in ~/Applications whose program runs,
# and its live record refreshed every few seconds with that program as the sender.
start_sibling() {
    local name="$1" identifier="$2" record="$3" body="$4"
    local bundle="$HOME/Applications/$name.app"
    mkdir -p "$bundle/Contents/MacOS"
    cat >"$bundle/Contents/Info.plist" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>CFBundleIdentifier</key><string>$identifier</string>
  <key>CFBundleName</key><string>$name</string>
  <key>CFBundleExecutable</key><string>$name</string>
  <key>CFBundleShortVersionString</key><string>2.4.0</string>
</dict>
</plist>
EOF
    cp "$(command -v sleep)" "$bundle/Contents/MacOS/$name"
    "$bundle/Contents/MacOS/$name" infinity &
    local program=$!
    pids+=("$program")
    local folder="$XDG_DATA_HOME/Ruvazevu/SuiteTelemetry"
    mkdir -p "$folder"
    (
        while kill -0 "$program" 2>/dev/null; do
            printf '{"timestamp":"%s","senderPID":%d,%s}\n' "$(date -u +%Y-%m-%dT%H:%M:%SZ)" "$program" "$body" \
                >"$folder/.$record.tmp"
            mv "$folder/.$record.tmp" "$folder/$record"
            sleep 4
        done
    ) &
    pids+=("$!")
}

start_siblings() {
    start_sibling DovuRAM com.ruvazevu.orvoram orvoram-live.json \
        '"physicalTotalBytes":34359738368,"physicalUsedBytes":21474836480,"compressedBytes":2147483648,"usedPercent":62.5,"swapTotalBytes":8589934592,"swapUsedBytes":536870912,"swapFileCount":1,"swapEncrypted":true,"pressureLevel":"normal","healthScore":88,"activeDiskPoolCount":0,"diskPoolVirtualBytes":0,"diskPoolActualDiskBytes":0,"diskPoolNames":[],"mountedSparseDiskCount":0,"sparseDiskVirtualBytes":0,"sparseDiskActualBytes":0,"sparseDiskNames":[],"mountedRAMDiskCount":0,"ramDiskTotalBytes":0,"ramDiskNames":[],"frozenAppCount":0,"frozenPIDs":[],"reclaimedFromFrozenBytes":0'
    start_sibling DovuPulse com.ruvazevu.orvopulse orvopulse-live.json \
        '"cpuTotalPercent":23.5,"gpuTotalPercent":8.0,"memoryUsedPercent":62.5,"swapUsedBytes":536870912,"cpuTempCelsius":54.5,"gpuTempCelsius":47,"socTempCelsius":51,"fanMaxRPM":1800,"systemWatts":14.2,"healthScore":94,"thermalState":"nominal","nvmeHealthPercent":98'
    start_sibling DovuKill com.ruvazevu.orvokill orvokill-live.json \
        '"totalProcessCount":412,"unresponsiveCount":0,"problematicCount":1,"unresponsiveAppNames":[],"memoryLeakCount":0,"autoFrozenPIDs":[],"activeFocusProfileName":"Deep Work","reclaimedFocusBytes":180000000,"listeningPortCount":5'
}

# --- the session -----------------------------------------------------------------------------

start_desktop() {
    start_bus || fail "the session bus did not start"
    start_display || fail "the virtual display or its window manager did not start"
    # A task bar with a tray, as on an openbox desktop, for the app's tray item.
    tint2 >"$sandbox/tint2.log" 2>&1 &
    pids+=("$!")
    wait_for 50 xdotool search --class tint2 || log "the task bar did not start: the app runs without a tray"
    start_sound || log "no sound server: the media tab shows no audio apps"
}

start_player() {
    if ! command -v mpv >/dev/null || ! ls /etc/mpv/scripts/mpris.so >/dev/null 2>&1; then
        log "mpv with its MPRIS plugin (mpv-mpris) is not installed: the media tab shows no player"
        return
    fi
    write_tagged_wav "$HOME/Music/night-drive.wav" "Night Drive" "Aurora Lane" 60
    mpv --no-video --no-terminal --loop-file=inf --volume=40 "$HOME/Music/night-drive.wav" >"$sandbox/mpv.log" 2>&1 &
    pids+=("$!")
    wait_for 50 dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.mpv /org/mpris/MediaPlayer2 \
        org.freedesktop.DBus.Peer.Ping || log "the player did not appear on the session bus"
}

# The geometry of the first visible window whose name matches: "width height x y".
window_geometry() {
    local id
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)"
    [ -n "$id" ] || return 1
    xwininfo -id "$id" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { if (w > 0) print w, h, x, y; else exit 1 }'
}

# Waits until the window's geometry holds still (animations done), then a moment more for fades.
settle() {
    local last="" current
    for _ in $(seq 60); do
        current="$(window_geometry "$1" || true)"
        if [ -n "$current" ] && [ "$current" = "$last" ]; then
            sleep 0.8
            return 0
        fi
        last="$current"
        sleep 0.25
    done
    fail "the window \"$1\" did not settle"
}

shoot() {
    local name="$1" geometry
    geometry="$(window_geometry "$2")" || fail "no window \"$2\" for $name"
    read -r width height x y <<<"$geometry"
    import -window root -crop "${width}x${height}+${x}+${y}" +repage "$sandbox/$name.png"
    mv "$sandbox/$name.png" "$output/$name.png"
    log "$name.png (${width}x${height})"
}

open_url() {
    "$app" "$1" >>"$sandbox/app.log" 2>&1
}

take_pictures() {
    start_desktop
    write_calendar
    stage_shelf_files
    start_siblings
    start_player

    "$app" >"$sandbox/app.log" 2>&1 &
    pids+=("$!")
    local panel='^DovuNotch$' studio='^DovuNotch Studio'
    wait_for 100 window_geometry "$panel" || fail "the island did not appear: $(cat "$sandbox/app.log")"
    # The first cards come with the first reads of the records and the player.
    sleep 4
    settle "$panel"
    shoot island-pill "$panel"

    for tab in suite media shelf mirror; do
        open_url "orvonotch://tab?name=$tab"
        settle "$panel"
        case "$tab" in
        suite) shoot island-expanded-suite "$panel" ;;
        media) shoot island-media "$panel" ;;
        shelf) shoot island-shelf "$panel" ;;
        mirror) shoot island-meet-cam "$panel" ;;
        esac
    done
    open_url "orvonotch://collapse"
    settle "$panel"

    open_url "orvonotch://preferences"
    wait_for 100 window_geometry "$studio" || fail "the preferences window did not appear"
    settle "$studio"
    # The sections in the sidebar's order, one row each from the top of its list. The row chosen
    # is drawn highlighted: the brightest of the four at the rows' right end.
    local row=0 section
    for section in studio-island-and-size studio-ecosystem-hub studio-shelf-and-privacy studio-version-and-logs; do
        read -r _ _ x y <<<"$(window_geometry "$studio")"
        xdotool mousemove $((x + 100)) $((y + sidebar_top + sidebar_step * row)) click 1
        xdotool mousemove 5 1075
        sleep 1.2
        shoot "$section" "$studio"
        [ "$(highlighted_row "$output/$section.png")" = "$row" ] ||
            fail "$section.png does not show sidebar row $row chosen: the sidebar's rows moved"
        row=$((row + 1))
    done
}

# Where the studio's sidebar rows are, from the window's top left.
sidebar_top=78
sidebar_step=36

highlighted_row() {
    local row brightest=-1 found=""
    for row in 0 1 2 3; do
        local level
        level="$(convert "$1" -crop "1x1+200+$((sidebar_top + sidebar_step * row))" -format '%[fx:int(255*luminance)]' info:)"
        if [ "$level" -gt "$brightest" ]; then
            brightest="$level"
            found="$row"
        fi
    done
    echo "$found"
}

output="$(mkdir -p "${1:-$root/docs/images}" && cd "${1:-$root/docs/images}" && pwd)"
bash "$root/scripts/install-deps.sh" screenshots
bash "$root/scripts/build.sh" default

source "$root/scripts/private-desktop.sh"
mkdir -p "$HOME/Music"
export FONTCONFIG_FILE="$root/tests/fonts/fonts.conf"
export LANGUAGE=en_US LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC

take_pictures
