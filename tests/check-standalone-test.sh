#!/usr/bin/env bash
# The check that every source compiles on its own catches what a batch hides:
# a throwaway batch of two files, the second using the short name of a
# namespace that only the first declares, compiles as a batch, fails the
# check on the second file alone, and passes once the second declares the
# name itself. Both ways of checking are tried: in the compiler's library and
# with the compiler run for each source.
#
# Usage: check-standalone-test.sh CHECKER COMPILER
set -euo pipefail
checker=$1
cxx=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Unity"

fail() {
  echo "FAIL: $*"
  exit 1
}

cat >"$work/First.cpp" <<'EOF'
#include <filesystem>
namespace fs = std::filesystem;
bool HereExists() { return fs::exists("."); }
EOF
cat >"$work/Second.cpp" <<'EOF'
#include <filesystem>
bool ParentExists() { return fs::exists(".."); }
EOF
batch="$work/Unity/unity_0_cxx.cxx"
printf '#include "%s"\n#include "%s"\n' "$work/First.cpp" "$work/Second.cpp" >"$batch"
cat >"$work/compile_commands.json" <<EOF
[{"directory": "$work", "command": "$cxx -std=c++20 -o batch.o -c $batch", "file": "$batch"}]
EOF

"$cxx" -std=c++20 -fsyntax-only "$batch" || fail "the throwaway batch should compile as a batch"

cp "$work/Second.cpp" "$work/Second.orig"
for with in library compiler; do
  cp "$work/Second.orig" "$work/Second.cpp"
  export BV_STANDALONE_WITH=$with
  if out=$(python3 "$checker" "$work" 2); then
    fail "a source using its batch's declaration passed: $out"
  fi
  grep -q "Second.cpp does not compile on its own" <<<"$out" || fail "the second file is not named: $out"
  if [ "$with" = library ]; then
    grep -q "checked alone (with libclang" <<<"$out" || fail "the compiler's library was not used: $out"
  fi
  if grep -q "First.cpp does not" <<<"$out"; then
    fail "the first file, whole on its own, is named: $out"
  fi
  sed -i 's/^bool/namespace fs = std::filesystem;\nbool/' "$work/Second.cpp"
  out=$(python3 "$checker" "$work" 2) || fail "the mended file still fails ($with): $out"
  echo "standalone check ($with): caught the batch's hidden declaration, passed the mended file"
done
