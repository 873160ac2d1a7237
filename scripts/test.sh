#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# the fuzz targets with libFuzzer, and runs every test, fuzzer and benchmark
# once under CTest. Run whole (no CTest arguments), it also builds the
# release with only the demo's packages in sight (scripts/release-check.sh;
# BV_RELEASE_CHECK=0 leaves that out), beside the tests at the lowest
# priority: it takes only the time they leave over.
#
# The build fits a small machine: line tables only as debug information (the
# sanitizers' reports keep file and line), the tests' own code unoptimised,
# precompiled headers, and the lld linker. ccache keeps objects between runs;
# its sloppiness lets objects built with a precompiled header come from it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

cmake -S . -B build/test -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
  -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld \
  -DBV_TEST_CODE_OPTIONS=-O0 -DBV_UNITY=ON \
  -DBV_SANITIZE=ON -DBV_FUZZ=ON -DBV_TESTS=ON -DBV_BENCH=ON
cmake --build build/test

# The whole run (CI's) also builds the release with only the demo's
# packages in sight, as a user's first scripts/run.sh builds it. That build
# needs nothing of the checked one: it runs beside the tests at the lowest
# priority for the processor and the disk, so that on a small machine it
# takes the time they leave while they wait for windows, programs and files
# instead of coming after them, and gives way whenever they want the
# processor. (Beside the checked build its compilers would only add to the
# memory that build's take.)
release_check=
release_log=
stop_release_check() {
  [ -z "$release_check" ] || kill -- -"$release_check" 2>/dev/null || true
}
if [ $# -eq 0 ] && [ "${BV_RELEASE_CHECK:-1}" != 0 ]; then
  release_log=$(mktemp "${TMPDIR:-/tmp}/bvtest-release-check.XXXXXX")
  lowest=(nice -n 19)
  ! command -v ionice >/dev/null || lowest+=(ionice -c 3)
  # A process group of its own, ended with the run if that ends early.
  set -m
  "${lowest[@]}" scripts/release-check.sh >"$release_log" 2>&1 &
  release_check=$!
  set +m
  trap 'stop_release_check; rm -f "$release_log"' EXIT
fi

# The tests keep out of the home of whoever runs them (each test program
# makes a home of its own): the run is given an empty home, which must be
# empty still when it ends.
home=$(mktemp -d "${TMPDIR:-/tmp}/bvtest-run-home.XXXXXX")
status=0
HOME=$home ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 900 "$@" || status=$?
if [ -n "$(ls -A "$home")" ]; then
  echo "The tests wrote into the home of whoever runs them:"
  (cd "$home" && find . -mindepth 1 | sort | head -n 50)
  status=1
fi
rm -rf "$home"
if [ -n "$release_check" ]; then
  release_status=0
  wait "$release_check" || release_status=$?
  release_check=
  cat "$release_log"
  [ "$release_status" -eq 0 ] || status=1
fi
exit "$status"
