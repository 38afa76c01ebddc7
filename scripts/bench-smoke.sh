#!/usr/bin/env bash
# Runs every benchmark program of a build once, each benchmark for the
# shortest time Google Benchmark allows, so that a benchmark that no longer
# runs, crashes or fails at exit fails the test command. The figures are
# not judged here: run a program on its own for those.
set -euo pipefail
build="${1:?usage: bench-smoke.sh BUILD_DIR}"
status=0
for program in "$build"/bench/*/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name="$(basename "$program")"
  start=$SECONDS
  if "$program" --benchmark_min_time=0 >"$build/$name.smoke.log" 2>&1; then
    echo "benchmark smoke run: $name passed ($((SECONDS - start)) s)"
  else
    echo "benchmark smoke run: $name FAILED (exit $?); its output:" >&2
    tail -n 40 "$build/$name.smoke.log" >&2
    status=1
  fi
done
exit $status
