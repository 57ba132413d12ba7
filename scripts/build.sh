#!/usr/bin/env bash
# Installs what is missing and builds. Usage: scripts/build.sh [default|asan|ci] [programs]
# With "programs" it builds the programs alone and installs only what they need; otherwise it
# builds the test suite and the benchmarks as well.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
if [ "${2:-}" = programs ]; then
  bash scripts/install-deps.sh
  tests=OFF
else
  bash scripts/install-deps.sh tests
  tests=ON
fi
cmake --preset "$preset" -DDOVU_BUILD_TESTS="$tests" >/dev/null
# An up-to-date tree builds without a word; otherwise the build shows its progress.
if [ "$(cmake --build --preset "$preset" -- -n 2>&1)" != "ninja: no work to do." ]; then
  cmake --build --preset "$preset"
fi
