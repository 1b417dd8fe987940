#!/usr/bin/env bash
# Builds and runs every test (preset "default", or the one given: "asan"). With
# DRAVEMON_PLAIN_PATHS=1 the tests run with the AVX2 paths off, as on a processor without them.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/build.sh "$preset"
export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset"
