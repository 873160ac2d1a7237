#!/usr/bin/env bash
# Runs the benchmarks on an optimised build. Pass a name filter to run fewer,
# e.g. scripts/bench.sh record (any case: bench_RecordFile); a filter that
# matches no benchmark lists them and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-release.sh
filter=${1:-}
ran=0
for b in build/release/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  [ -n "$filter" ] && [[ "${name,,}" != *"${filter,,}"* ]] && continue
  echo "== $name"
  "$b"
  ran=$((ran + 1))
done
if [ "$ran" -eq 0 ]; then
  echo "No benchmark matches '$filter'. The benchmarks:" >&2
  for b in build/release/bench/bench_*; do [ -x "$b" ] && echo "  $(basename "$b")" >&2; done
  exit 1
fi
