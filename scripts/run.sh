#!/usr/bin/env bash
# Installs what is missing, builds, and starts the notch app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default
# Until the island app is built, the CLI shows what the system offers.
exec build/DovuNotch.app/Contents/MacOS/orvonotch-cli --help
