#!/usr/bin/env bash
# Runs every benchmark program of a Release build, then the storage service's load test.
set -euo pipefail
build="${1:-build/bench}"
for bench in "$build"/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.2
done
if [ -x bench/storage_load.sh ]; then
  echo "== storage load"
  bash bench/storage_load.sh "$build"
fi
if [ -x bench/storage_attack.sh ]; then
  echo "== storage under attack"
  bash bench/storage_attack.sh "$build"
fi
