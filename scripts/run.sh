#!/usr/bin/env bash
# Installs what building and running need, builds the programs, and starts the notch app (a
# later start hands its orvonotch:// URLs to the running one and ends).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default programs
exec build/DovuNotch.app/Contents/MacOS/DovuNotch "$@"
