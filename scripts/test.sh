#!/usr/bin/env bash
# Builds and runs every test (preset "default", or the one given: "asan"). With
# DRAVEMON_PLAIN_PATHS=1 the tests run on the plain kernels alone, as on a processor other than
# x86-64.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/build.sh "$preset"
export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset"
