#!/usr/bin/env bash
# Fuzzes the project with libFuzzer: builds the clang fuzz configuration in
# build-fuzz/ (or $FUZZ_BUILD_DIR), then runs every target (or the one named)
# for SECONDS on all cores, into a scratch corpus under build-fuzz/corpus/
# seeded from fuzz/corpus. Crashes, time-outs and leaks are written to
# build-fuzz/artifacts/<Target>/; a reproducer worth keeping goes to
# fuzz/regressions/<Target>/ once fixed.
#   scripts/fuzz.sh SECONDS [TARGET]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?usage: scripts/fuzz.sh SECONDS [TARGET]}"
build="${FUZZ_BUILD_DIR:-$here/build-fuzz}"
all=(FuzzTranslate FuzzExecute FuzzFormats FuzzFilter FuzzRetorno FuzzBoleto)
if [ $# -ge 2 ]; then targets=("$2"); else targets=("${all[@]}"); fi

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

jobs=$(($(nproc) / ${#targets[@]}))
[ "$jobs" -ge 1 ] || jobs=1
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
pids=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t" artifacts="$build/artifacts/$t/" logs="$build/logs/$t"
  mkdir -p "$corpus" "$artifacts" "$logs"
  cp -n "$here/fuzz/corpus/$t/"* "$corpus/" 2>/dev/null || true
  (cd "$logs" && exec "$build/fuzz/$t" "$corpus" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts" -print_final_stats=1 >"$logs/run.log" 2>&1) &
  pids+=($!)
done
# A bare wait always succeeds: wait for each run to keep its failure.
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=$?; done

echo
printf '%-14s %12s %8s %8s %8s %s\n' target executions cov ft corpus findings
for t in "${targets[@]}"; do
  logs="$build/logs/$t"
  execs=$(cat "$logs"/fuzz-*.log 2>/dev/null | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s+=$1} END {print s+0}')
  last=$(cat "$logs"/fuzz-*.log 2>/dev/null | grep -E '#[0-9]+.*cov: ' | tail -n 1 || true)
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  found=$(find "$build/artifacts/$t" -type f | wc -l)
  printf '%-14s %12s %8s %8s %8s %s\n' "$t" "$execs" "${cov:-?}" "${ft:-?}" "$(ls "$build/corpus/$t" | wc -l)" "$found"
done
exit "$status"
