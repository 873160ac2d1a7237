#!/usr/bin/env bash
# The release build (scripts/build-release.sh, which scripts/run.sh runs)
# must need nothing beyond scripts/deps.sh demo's packages. A machine that
# ran the test set-up has them all, so this builds the release once more in
# build/release-check with every other package hidden from CMake: each
# find_package of the tree whose package is not among the demo's, and
# GoogleTest's headers, which a release source must not include.
set -euo pipefail
cd "$(dirname "$0")/.."

# What CMake finds of the demo's packages (scripts/deps.sh demo). A package
# added there for the release build is named here too.
demo_finds=" CURL PNG Qt6 Threads benchmark Python3 PkgConfig OpenSSL SQLite3 "

hidden=(GTest GMock)
while read -r name; do
  [[ "$demo_finds" == *" $name "* ]] && continue
  [[ " ${hidden[*]} " == *" $name "* ]] || hidden+=("$name")
done < <(git ls-files -z -- '*CMakeLists.txt' '*.cmake' | xargs -0 cat |
         sed -n 's/^[[:space:]]*find_package(\([A-Za-z0-9_]*\).*/\1/p' | sort -u)

# Unoptimised and in batches, the way the test build saves its time: what it
# shows is what the build needs, which the optimisation does not change.
args=(--no-warn-unused-cli -DCMAKE_C_FLAGS_RELEASE=-O0 -DCMAKE_CXX_FLAGS_RELEASE=-O0 -DBV_UNITY=ON)
for name in "${hidden[@]}"; do args+=("-DCMAKE_DISABLE_FIND_PACKAGE_$name=ON"); done
echo "The release build with only the demo's packages (hidden: ${hidden[*]})"
folder=build/release-check
if ! scripts/build-release.sh "$folder" "${args[@]}"; then
  echo "The release build needs a package beyond scripts/deps.sh demo's (hidden: ${hidden[*]})." >&2
  exit 1
fi
# The headers are on this machine all the same: a release source that
# includes them would build here and fail where only the demo's packages are.
if used=$(ninja -C "$folder" -t deps | grep -E '^ +/usr/include/(gtest|gmock)/' | sort -u) && [ -n "$used" ]; then
  echo "The release build includes GoogleTest's headers, which scripts/deps.sh demo does not install:" >&2
  ninja -C "$folder" -t deps | awk '/^[^ ]/ { target = $1 } /^ +\/usr\/include\/(gtest|gmock)\// { print target }' | sort -u | head -n 20 >&2
  exit 1
fi
