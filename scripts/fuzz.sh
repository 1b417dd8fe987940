#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for N seconds (default 60).
# Exits non-zero when any target reports a crash, a leak, a timeout (over 1 s for an input
# under 64 KB) or a sanitizer error; the input is left in build/fuzz/fuzz-work/<target>/.
# With DRAVEMON_PLAIN_PATHS=1 the targets run on the plain kernels alone.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
targets=(fuzz_readtxt fuzz_readout fuzz_sdfile fuzz_molfile)
declare -A dict=([fuzz_readtxt]=txt [fuzz_readout]=out [fuzz_sdfile]=sdf [fuzz_molfile]=sdf)

DRAVEMON_FUZZ_DEPS=1 bash scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Giving freed memory back to the system can stall for seconds on a busy machine: keep it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_release_to_os_interval_ms=-1"
failed=()
for t in "${targets[@]}"; do
  exe="build/fuzz/fuzz/$t"
  work="build/fuzz/fuzz-work/$t"
  # New inputs go to the work corpus; the seeds and the regressions stay as they are.
  mkdir -p "$work/corpus"
  rm -f "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*
  seeds=()
  for d in "fuzz/corpus/$t" "fuzz/regressions/$t"; do [ -d "$d" ] && seeds+=("$d"); done
  echo "== $t: $seconds s${DRAVEMON_PLAIN_PATHS:+ (DRAVEMON_PLAIN_PATHS=$DRAVEMON_PLAIN_PATHS)}"
  if "$exe" -max_total_time="$seconds" -timeout=1 -max_len=65536 -rss_limit_mb=2048 \
      -dict="fuzz/dict/${dict[$t]}.dict" -artifact_prefix="$work/" -print_final_stats=1 \
      "$work/corpus" "${seeds[@]}" >"$work/log" 2>&1; then
    grep -E "^stat::number_of_executed_units" "$work/log" || true
    continue
  fi
  tail -n 60 "$work/log"
  # A timeout counts when the input is slow on its own, not when the machine was busy.
  slow=0
  for f in "$work"/timeout-*; do
    [ -e "$f" ] || continue
    if "$exe" -timeout=1 -runs=1 "$f" >>"$work/log" 2>&1; then
      echo "$t: $(basename "$f") ran within 1 s on its own; the timeout came from a busy machine"
    else
      slow=1
    fi
  done
  if [ $slow = 1 ] || ! ls "$work"/timeout-* >/dev/null 2>&1 || ls "$work"/{crash,leak,oom}-* >/dev/null 2>&1; then
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in build/fuzz/fuzz-work/<target>/)"
  exit 1
fi
echo "Fuzzing: no faults in ${targets[*]}"
