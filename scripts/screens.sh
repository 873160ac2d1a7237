#!/usr/bin/env bash
# Makes again the pictures of BVRes's forms that the README and the docs
# show, docs/screens/bvres-800-<form>.png: each form as it shows in the
# window's first size (800 x 600), on the lists' fixture. From a built tree
# (scripts/test.sh builds one in build/test). The tests make their pictures
# in folders of their own; BV_SCREENS names docs/screens instead.
#
#   scripts/screens.sh [BUILD]   BUILD the build folder (build/test)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/test}
tests=$BUILD/tests/results_ui_tests
[ -x "$tests" ] || { echo "$tests is not built (scripts/test.sh builds it)"; exit 1; }
BV_SCREENS="$PWD/docs/screens" "$tests" --gtest_also_run_disabled_tests \
    --gtest_filter='Screens/EveryFormPictureTest.DISABLED_EachFormPictured/*'
echo "docs/screens: the forms' pictures made again"
