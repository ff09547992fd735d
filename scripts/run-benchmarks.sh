#!/usr/bin/env bash
# Runs every benchmark program of a Release build, then the storage service's load test.
set -euo pipefail
build="${1:-build/bench}"
# Benchmarks that open a window (a frame on the graphics device) get a virtual display when
# there is none.
display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  display=(xvfb-run -a -s "-screen 0 2400x1080x24")
fi
for bench in "$build"/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  if [ "$(basename "$bench")" = frame_bench ] || [ "$(basename "$bench")" = feedback_bench ]; then
    "${display[@]}" "$bench"
  else
    "$bench" --benchmark_min_time=0.2
  fi
done
if [ -x bench/storage_load.sh ]; then
  echo "== storage load"
  bash bench/storage_load.sh "$build"
fi
if [ -x bench/storage_attack.sh ]; then
  echo "== storage under attack"
  bash bench/storage_attack.sh "$build"
fi
