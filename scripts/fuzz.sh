#!/usr/bin/env bash
# Builds the libFuzzer programs of fuzz/ with clang and runs them.
# Usage: scripts/fuzz.sh [target|all] [seconds]
#   target   a folder name of fuzz/corpus (or several, with commas), or all (the default):
#            every target; FUZZ_JOBS (default 4) run at a time
#   seconds  how long each target runs (default 600)
# An input that takes more than FUZZ_TIMEOUT seconds (default 30: the machine may be shared, and
# the programs run at the lowest priority) is a finding. Extra libFuzzer options go in
# FUZZ_OPTIONS, e.g. FUZZ_OPTIONS="-fork=2 -ignore_crashes=1" to keep going past a known finding.
# Each run starts from fuzz/corpus/<target> and grows build-fuzz/corpus/<target>; findings land
# in build-fuzz/findings/<target>/ and the whole output in build-fuzz/logs/<target>.log. A
# finding that is mended becomes a seed: copy it into fuzz/corpus/<target>/ and the test suite
# replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
which_target="${1:-all}"
seconds="${2:-600}"
jobs="${FUZZ_JOBS:-4}"

# clang and its fuzzer runtime; the build and the tests do not need them, so install-deps.sh
# does not install them.
missing=()
for package in clang-14 libclang-rt-14-dev; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing ${missing[*]}"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
bash scripts/install-deps.sh

targets=()
if [ "$which_target" = all ]; then
    for folder in fuzz/corpus/*/; do
        targets+=("$(basename "$folder")")
    done
else
    IFS=, read -r -a targets <<<"$which_target"
    for name in "${targets[@]}"; do
        if [ ! -d "fuzz/corpus/$name" ]; then
            echo "no fuzz target named $name; the targets are: $(ls fuzz/corpus | tr '\n' ' ')" >&2
            exit 2
        fi
    done
fi
cmake --preset fuzz >/dev/null
programs=()
for name in "${targets[@]}"; do
    programs+=("fuzz-$name")
done
cmake --build build-fuzz --target "${programs[@]}"

# The targets read and write files only below the temporary folder, but the code they run may
# look for the user's settings: give it a home of its own.
# The files the targets write (every store saves with fsync) go to memory when it can hold them.
sandbox="$(mktemp -d -p "$([ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")" dovu-fuzz.XXXXXX)"
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home" XDG_DATA_HOME="$sandbox/home/.local/share" XDG_CONFIG_HOME="$sandbox/home/.config"
export XDG_CACHE_HOME="$sandbox/home/.cache" XDG_RUNTIME_DIR="$sandbox/runtime" TMPDIR="$sandbox"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

dictionary() {
    case "$1" in
    info-plist) echo fuzz/dictionaries/plist.dict ;;
    calendar-file) echo fuzz/dictionaries/ical.dict ;;
    loopback-http) echo fuzz/dictionaries/http.dict ;;
    url-command | percent-coding | meeting-link | shelf-file) echo fuzz/dictionaries/url.dict ;;
    lzfse | template | versions | base64 | log-redaction) ;;
    *) echo fuzz/dictionaries/json.dict ;;
    esac
}

run() {
    local name="$1"
    local work="build-fuzz/corpus/$name" findings="build-fuzz/findings/$name" log="build-fuzz/logs/$name.log"
    mkdir -p "$work" "$findings" build-fuzz/logs
    local options=(-max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-30}" -rss_limit_mb=2048
                   -max_len="${FUZZ_MAX_LEN:-65536}" -artifact_prefix="$findings/" -print_final_stats=1)
    local words
    words="$(dictionary "$name")"
    if [ -n "$words" ]; then
        options+=(-dict="$words")
    fi
    # shellcheck disable=SC2086 # FUZZ_OPTIONS is a list of options
    nice -n 19 "build-fuzz/fuzz/fuzz-$name" "${options[@]}" ${FUZZ_OPTIONS:-} "$work" "fuzz/corpus/$name" \
        >"$log" 2>&1 || true
}

# One line per target from its log: executions, their rate, coverage and what this run found.
summarise() {
    local name="$1" log="build-fuzz/logs/$1.log"
    local runs rate coverage features findings
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
    coverage="$( (grep -oE 'cov: [0-9]+' "$log" || true) | tail -1 | cut -d' ' -f2)"
    features="$( (grep -oE 'ft: [0-9]+' "$log" || true) | tail -1 | cut -d' ' -f2)"
    findings="$(find "build-fuzz/findings/$name" -type f -newer "$started" | wc -l)"
    printf '%-18s %12s runs %8s exec/s  cov %6s  ft %7s  findings %s\n' "$name" "${runs:-?}" "${rate:-?}" \
        "${coverage:-?}" "${features:-?}" "$findings"
}

# This run's findings are those newer than its own start, so runs of other targets at the same
# time count none of them.
started="$sandbox/started"
mkdir -p build-fuzz/logs
touch "$started"
running=0
for name in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    echo "fuzzing $name for $seconds s"
    run "$name" &
    running=$((running + 1))
done
wait || true

status=0
for name in "${targets[@]}"; do
    summarise "$name"
    if [ -n "$(find "build-fuzz/findings/$name" -type f -newer "$started")" ]; then
        status=1
    elif ! grep -q 'cov: ' "build-fuzz/logs/$name.log" 2>/dev/null; then
        echo "$name did not run: $(tail -n 2 "build-fuzz/logs/$name.log" | tr '\n' ' ')"
        status=1
    fi
done
exit "$status"
