#!/usr/bin/env bash
# Runs one fuzz target for a while on its corpus: tests/fuzz/corpus/NAME (seeds from real play
# and the inputs of crashes found before) and the real files of its kind where they are kept.
# What the target finds to be new goes to a folder of the build, kept for the next run when
# asked ("keep": make fuzz) and dropped otherwise (make test, whose runs then start alike); an
# input that crashes it, hangs it or makes it allocate beyond the bound is added to the corpus
# as a regression case (commit it with the fix), and the run fails.
#   tests/fuzz/run-fuzzer.sh BINARY NAME SECONDS [keep]
set -uo pipefail
binary="$1" name="$2" seconds="$3"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
corpus="$root/tests/fuzz/corpus/$name"
work="$(dirname "$binary")/work/$name"
found="$work/found"
if [ "${4:-}" != keep ]; then
  found="$work/scratch"
  rm -rf "$found"
fi
mkdir -p "$corpus" "$found" "$work/artifacts"
rm -f "$work/artifacts/"*

real=()
options=()
case "$name" in
  Content) real=(resources/scenes resources/records resources/templates tests/play/data
                 tests/app/data) ;;
  Script) real=(tests/play/scripts tests/app/data) ;;
  # A few inputs a second (each rebuilds on a fresh game scene): inputs as long as the longest
  # seed from the start, rather than grown to it over thousands of runs.
  SaveDocument) options=(-len_control=0) ;;
esac

# A single allocation over 256 MiB or 2 GiB in all is a finding, as is an input that takes over
# 10 s.
"$binary" -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=256 -rss_limit_mb=2048 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1 "${options[@]}" \
  "$found" "$corpus" "${real[@]/#/$root/}"
status=$?

found=("$work"/artifacts/*)
if [ -e "${found[0]}" ]; then
  for input in "${found[@]}"; do
    cp "$input" "$corpus/regression-$(basename "$input")"
    echo "fuzz_$name: $(basename "$input") kept as tests/fuzz/corpus/$name/regression-$(basename "$input")"
    # So that a run elsewhere (CI) shows the input too.
    if [ "$(stat -c %s "$input")" -le 4096 ]; then
      echo "its bytes (base64):"
      base64 -w 100 "$input"
    fi
  done
  exit 1
fi
exit "$status"
