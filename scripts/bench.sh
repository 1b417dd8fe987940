#!/usr/bin/env bash
# Builds the benchmarks (preset "default", in build/bench) and runs them; arguments go to the
# benchmark program (e.g. --benchmark_filter=viewer). The inputs are generated once into
# $TMPDIR/dravemon-bench-1 (about 320 MB). Exit status 1 when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default -B build/bench -DDRAVEMON_BENCH=ON >/dev/null
cmake --build build/bench --target dravemon_bench
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
exec build/bench/bench/dravemon_bench "$@"
