#!/usr/bin/env bash
# Builds and runs every test (preset "default", or the one given: "asan").
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/build.sh "$preset"
export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset"
