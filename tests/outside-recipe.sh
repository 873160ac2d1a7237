#!/usr/bin/env bash
# The README's recipe for a range on the stand-ins of the outside range
# system and the USB driver, run as it stands there: its commands are taken
# from the README, run from a fresh demo folder against this build, and the
# outside system's shot must then be on lane 5's card, with its place, and
# the USB stand-in's line must not have held the shell up.
#
#   tests/outside-recipe.sh SOURCE BUILD   SOURCE the checkout, BUILD a build
#                                          folder with BVLeder, bvtool and the
#                                          stand-ins
set -euo pipefail
SOURCE=$(cd "$1" && pwd)
BUILD=$(cd "$2" && pwd)
BVTOOL=$BUILD/tools/bvtool/bvtool

work=$(mktemp -d "${TMPDIR:-/tmp}/outside-recipe.XXXXXX")
pid=
# The range control is no child of this shell (the recipe's shell started
# it): it is waited for by its number, for a minute at most.
cleanup() {
    [ -n "$pid" ] || pid=$(cat "$work/bvleder.pid" 2>/dev/null || true)
    if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
        for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ ! -f "$work/recipe.out" ] || { echo "--- the recipe's output"; grep -v 'This plugin does not support' "$work/recipe.out" | tail -20; }
    [ ! -f "$work/range/BVLog.txt" ] || { echo "--- the range's log"; tail -20 "$work/range/BVLog.txt"; }
    exit 1
}

# The recipe: the sh block after the line that names this script.
# Its range control is left running for the check: its number is kept the
# moment it starts, so that it is ended whatever the recipe does next.
awk '/tests\/outside-recipe.sh/ { named = 1 } named && /^```sh$/ { inside = 1; next }
     inside && /^```$/ { exit }
     inside { print; if ($0 ~ /BVLeder" &$/) print "echo $! >\"$WORK/bvleder.pid\"" }' \
    "$SOURCE/README.md" >"$work/recipe.sh"
grep -q 'bvleder.pid' "$work/recipe.sh" || fail "no recipe starting BVLeder in the README"

# A profile of the run's own, in a language of the program's, so that
# the first start asks nothing; no display of the machine's.
export XDG_CONFIG_HOME=$work/config HOME=$work
mkdir -p "$XDG_CONFIG_HOME/Brevandi"
"$BVTOOL" ini set "$XDG_CONFIG_HOME/Brevandi/BVLeder.ini" Context Language EN >/dev/null
export QT_QPA_PLATFORM=offscreen BV_UNSEEN_ANSWER_MS=2000
# A clock link port of its own: another range control may serve 8888.
BV_CLOCK_PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export BV_CLOCK_PORT
unset DISPLAY WAYLAND_DISPLAY

# A writer the USB stand-in never reads would hang here: the recipe's run
# has two minutes, far more than it needs on a loaded machine.
(cd "$work" && WORK=$work BV=$SOURCE BUILD=$BUILD RANGE=$work/range timeout 120 bash -e recipe.sh) \
    >"$work/recipe.out" 2>&1 || fail "the recipe stopped (status $?)"
pid=$(cat "$work/bvleder.pid")

# The shot on relay 1, lane 5, series 1, 1.5 mm right and 2 mm low.
shot='^ +[0-9]+ +1 +[0-9]+ +[^ ]+ +1\.500 +-2\.000 '
card=
for _ in $(seq 120); do
    card=$("$BVTOOL" shots "$work/range" 1 1 5 2>&1 || true)
    grep -Eq "$shot" <<<"$card" && break
    sleep 0.5
done
echo "$card"
grep -Eq "$shot" <<<"$card" || fail "the shot is not on lane 5's card"
kill -0 "$pid" 2>/dev/null || fail "BVLeder ended"
echo "PASS: the outside system's shot is on lane 5's card"
