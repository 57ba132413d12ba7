#!/usr/bin/env bash
# Measures what the notch app costs on a desktop, beside the panels tint2 and polybar and the
# conky monitor when they are installed, all running at once in one private session: a virtual display with a window
# manager, a session bus, a sound server and, for the playing scenarios, mpv playing a ten-minute tone
# through MPRIS.
#
# First the time from start to the first window mapped (the island's pill for the app), as the
# median of several starts of each program alone, taken in turns (not conky's: its window names
# no process).
# Then, over each window of `seconds`:
#   idle        nothing plays, the island rests collapsed, the pointer is away
#   media       a track plays and the expanded island shows the media tab
#   playing     a track plays and the island rests collapsed
#   hover       nothing plays; the pointer rests on the open island, gliding over it in small
#               steps as a person reading it does
#   open-close  nothing plays; the pointer moves onto the pill and away again every second, so
#               the island opens and closes each second
# each program's CPU share and wake-ups a second (the time its threads ran, from
# /proc/<pid>/task/*/schedstat, to the nanosecond where clock ticks would give steps of 0.033 % in
# 30 s; and their voluntary and involuntary context switches, from .../status; a thread that ends
# within the window goes uncounted),
# resident and proportional memory (smaps_rollup) and threads at the end of the window.
# With --cycles N, the app alone is expanded and collapsed N times through the command-line tool
# after a warm-up, and its memory and threads are printed every tenth of the way.
#
# Usage: bench/DovuNotchApp/measure-idle.sh [--cycles N] [seconds] [build folder]
# MEASURE_SHOTS=<folder> keeps a screenshot of each scenario there.
set -euo pipefail

cycles=0
if [ "${1:-}" = "--cycles" ]; then
    cycles="$2"
    shift 2
fi
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/${2:-build}"
app="$build/DovuNotch.app/Contents/MacOS/DovuNotch"
cli="$build/DovuNotch.app/Contents/MacOS/orvonotch-cli"
map_timer="$build/bench/DovuNotchApp/window_map_timer"
for program in "$app" "$cli" "$map_timer"; do
    [ -x "$program" ] || {
        echo "build the app and the benchmarks first: $program is missing" >&2
        exit 1
    }
done

log() { echo "measure: $*" >&2; }

source "$root/scripts/private-desktop.sh"
export LANG=C.UTF-8

# --- the session -----------------------------------------------------------------------------

start_session() {
    start_bus
    start_display
    start_sound
}

# A small bar at the top left with the window title and a clock, as a peer drawing text on a timer.
write_polybar_config() {
    mkdir -p "$XDG_CONFIG_HOME/polybar"
    cat >"$XDG_CONFIG_HOME/polybar/config.ini" <<'EOF'
[bar/measure]
width = 30%
height = 28
modules-left = title
modules-right = date
[module/title]
type = internal/xwindow
[module/date]
type = internal/date
interval = 1
date = %H:%M:%S
EOF
}

# A small window at the top right with the time and the CPU's load, redrawn every second.
write_conky_config() {
    mkdir -p "$XDG_CONFIG_HOME/conky"
    cat >"$XDG_CONFIG_HOME/conky/measure.conf" <<'EOF'
conky.config = {
    out_to_x = true, own_window = true, own_window_type = 'normal', alignment = 'top_right',
    update_interval = 1, double_buffer = true, use_xft = false, background = false,
}
conky.text = [[${time %H:%M:%S} ${cpu}%]]
EOF
}

peers=()
command -v tint2 >/dev/null && peers+=(tint2)
if command -v polybar >/dev/null; then
    write_polybar_config
    peers+=(polybar)
fi
if command -v conky >/dev/null; then
    write_conky_config
    peers+=(conky)
fi

declare -A program_pids
start_program() {
    case "$1" in
    DovuNotch) "$app" >>"$sandbox/app.log" 2>&1 & ;;
    tint2) tint2 >>"$sandbox/tint2.log" 2>&1 & ;;
    polybar) polybar --quiet measure >>"$sandbox/polybar.log" 2>&1 & ;;
    conky) conky --config "$XDG_CONFIG_HOME/conky/measure.conf" >>"$sandbox/conky.log" 2>&1 & ;;
    esac
    pids+=("$!")
    program_pids[$1]="$!"
}

player=""
# A track of ten minutes, as a music file has: a generated source of its own has no length and
# tells a new one at every read, which makes every poll a new track.
make_track() {
    [ -f "$sandbox/track.wav" ] && return
    mpv --no-config --no-video --no-terminal "av://lavfi:sine=frequency=440:duration=600:sample_rate=22050" \
        --o="$sandbox/track.wav" --of=wav --oac=pcm_s16le >"$sandbox/mpv-encode.log" 2>&1
}

start_player() {
    make_track
    mpv --no-video --no-terminal --loop-file=inf --volume=40 --force-media-title="Night Drive" \
        "$sandbox/track.wav" >"$sandbox/mpv.log" 2>&1 &
    player=$!
    pids+=("$player")
    wait_for 50 dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.mpv /org/mpris/MediaPlayer2 \
        org.freedesktop.DBus.Peer.Ping || log "the player did not appear on the session bus"
}

stop_player() {
    kill "$player" 2>/dev/null || true
    wait "$player" 2>/dev/null || true
}

# --- the figures -----------------------------------------------------------------------------

# "thread:cpu-ns:context-switches ..." of a process: each thread's time on a CPU and switches.
sample() {
    local pid="$1" task line=""
    for task in /proc/"$pid"/task/*; do
        line+=" ${task##*/}:$(awk '{print $1}' "$task/schedstat" 2>/dev/null || echo 0)"
        line+=":$(awk '/_ctxt_switches/ {n += $2} END {print n + 0}' "$task/status" 2>/dev/null || echo 0)"
    done
    echo "$line"
}

# "rss-MB pss-MB threads" of a process.
memory() {
    local pid="$1"
    awk '/^Rss:/ {r = $2} /^Pss:/ {p = $2} END {printf "%.1f %.1f", r / 1024, p / 1024}' "/proc/$pid/smaps_rollup"
    awk '/^Threads:/ {printf " %d\n", $2}' "/proc/$pid/status"
}

# The island's window: "width height x y". The tray item's icon has the same name and owner
# where a panel offers a tray: the island is the largest of them.
island_geometry() {
    local id
    for id in $(xdotool search --onlyvisible --pid "${program_pids[DovuNotch]}" --name '^DovuNotch$' 2>/dev/null); do
        xwininfo -id "$id" | awk '
            /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
            /Width:/ { w = $NF } /Height:/ { h = $NF }
            END { if (w > 0) print w, h, x, y }'
    done | sort -k1,1nr -k2,2nr | awk 'NR == 1 { print; found = 1 } END { exit !found }'
}

# Wider than the pill: the island has opened.
island_open() {
    local width
    read -r width _ <<<"$(island_geometry)"
    [ "$width" -gt "$1" ]
}

glide_loop() {
    local width height x y step
    read -r width height x y <<<"$(island_geometry)"
    xdotool mousemove $((x + width / 2)) $((y + height / 2))
    wait_for 30 island_open "$width"
    read -r width height x y <<<"$(island_geometry)"
    while true; do
        for step in 0 1 2 3 4 5 6 7 6 5 4 3 2 1; do
            xdotool mousemove $((x + width / 2 + 3 * step)) $((y + height / 2 + step))
            sleep 0.1
        done
    done
}

open_close_loop() {
    local width height x y
    read -r width height x y <<<"$(island_geometry)"
    while true; do
        xdotool mousemove $((x + width / 2)) $((y + height / 2))
        sleep 1
        xdotool mousemove 5 1075
        sleep 1
    done
}

rows=()

measure_scenario() {
    local scenario="$1" name
    local -A before
    for name in "${!program_pids[@]}"; do
        before[$name]="$(sample "${program_pids[$name]}")"
    done
    sleep "$seconds"
    for name in DovuNotch "${peers[@]}"; do
        local after
        after="$(sample "${program_pids[$name]}")"
        rows+=("$(awk -v s="$scenario" -v n="$name" -v b="${before[$name]}" -v a="$after" -v m="$(memory "${program_pids[$name]}")" \
            -v t="$seconds" 'BEGIN {
                nb = split(b, x, " "); na = split(a, y, " "); split(m, z, " ");
                # A thread that started in the window counts from 0; one that ended is not seen.
                for (i = 1; i <= nb; i++) { split(x[i], p, ":"); ran[p[1]] = p[2]; was[p[1]] = p[3] }
                for (i = 1; i <= na; i++) {
                    split(y[i], p, ":")
                    cpu += p[2] - ((p[1] in ran) ? ran[p[1]] : 0)
                    switches += p[3] - ((p[1] in was) ? was[p[1]] : 0)
                }
                printf "| %s | %s | %.3f | %.1f | %s | %s | %s |", s, n, 100 * cpu / 1e9 / t, switches / t, z[1], z[2], z[3]
            }')")
    done
    if [ -n "${MEASURE_SHOTS:-}" ]; then
        mkdir -p "$MEASURE_SHOTS"
        import -window root "$MEASURE_SHOTS/$scenario.png"
    fi
    log "$scenario done"
}

measure_startup() {
    local name round runs=11
    local -A times
    echo "| start to first window mapped, median of $runs runs taken in turns | ms |"
    echo "|---|---|"
    time_map() { "$map_timer" --runs 1 "$@" 2>>"$sandbox/startup.log" | awk '/median/ {print $2}'; }
    # One start of each program a round, so that a slower or quicker spell of the machine falls
    # on all of them alike.
    for round in $(seq "$runs"); do
        times[DovuNotch]+=" $(time_map --name DovuNotch -- "$app")"
        for name in "${peers[@]}"; do
            case "$name" in
            tint2) times[tint2]+=" $(time_map -- tint2)" ;;
            polybar) times[polybar]+=" $(time_map -- polybar --quiet measure)" ;;
            esac
        done
    done
    for name in DovuNotch "${peers[@]}"; do
        [ -n "${times[$name]:-}" ] || continue
        echo "| $name | $(tr ' ' '\n' <<<"${times[$name]}" | sed '/^$/d' | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}') |"
    done
    echo
}

measure_cycles() {
    local pid done=0 step=$((cycles / 10))
    start_program DovuNotch
    pid="${program_pids[DovuNotch]}"
    wait_for 100 island_geometry
    sleep 5
    for _ in $(seq 100); do
        "$cli" send expand >/dev/null
        "$cli" send collapse >/dev/null
    done
    sleep 3
    echo "| expand/collapse cycles after 100 of warm-up | RSS MB | PSS MB | threads |"
    echo "|---|---|---|---|"
    echo "| 0 | $(memory "$pid" | tr ' ' '|' | sed 's/|/ | /g') |"
    while [ "$done" -lt "$cycles" ]; do
        for _ in $(seq "$step"); do
            "$cli" send expand >/dev/null
            "$cli" send collapse >/dev/null
        done
        done=$((done + step))
        sleep 2
        echo "| $done | $(memory "$pid" | tr ' ' '|' | sed 's/|/ | /g') |"
    done
}

start_session

if [ "$cycles" -gt 0 ]; then
    measure_cycles
    exit 0
fi

measure_startup

for name in DovuNotch "${peers[@]}"; do
    start_program "$name"
done
wait_for 100 island_geometry || {
    log "the island did not appear: $(cat "$sandbox/app.log")"
    exit 1
}
# Past the rest's settling, when the app gives back what the start left resident (5 s in).
sleep 8

measure_scenario idle

start_player
"$cli" send media >/dev/null
sleep 3
measure_scenario media

"$cli" send collapse >/dev/null
# Past the rest's settling too, as for idle.
sleep 8
measure_scenario playing
stop_player
sleep 2

glide_loop &
glide=$!
sleep 3
measure_scenario hover
kill "$glide"
wait "$glide" 2>/dev/null || true
xdotool mousemove 5 1075
sleep 3

open_close_loop &
open_close=$!
measure_scenario open-close
kill "$open_close"
wait "$open_close" 2>/dev/null || true

echo "| $seconds s | program | CPU % | wake-ups/s | RSS MB | PSS MB | threads |"
echo "|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
