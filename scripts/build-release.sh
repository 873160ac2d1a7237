#!/usr/bin/env bash
# An optimised build of the programs and tools in build/release.
#
#   scripts/build-release.sh [FOLDER [CMAKE-ARGUMENT...]]
#
# FOLDER builds elsewhere, with CMake's arguments added to the configuration
# (scripts/release-check.sh builds there with the test packages hidden).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh demo
folder=${1:-build/release}
shift $(($# > 0 ? 1 : 0))
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DBV_TESTS=OFF -DBV_BENCH=ON "$@" >/dev/null
cmake --build "$folder"
