#!/usr/bin/env bash
# Builds the system and starts its main job: the range control BVLeder on a
# demo range folder, with bvsim playing ten target units on the serial line
# of the range's channel 1. A shooter script fires on the ten lanes; the shots
# travel over the simulated bus into BVLeder, onto the cards in the range
# folder and into the exchange folder. The display BVVis shows the range
# beside it: a profile of ten faces with the shooting clock and a list of the
# ten lanes, started by its select dialog's countdown. The results program
# BVRes runs in a working folder of its own beside the range (office/, made
# by scripts/demo-office.sh) whose exchange folder BV is the range's: its
# worker takes the shots onto its cards, and its results tab shows them.
# Ctrl+C ends the demo.
#
#   BV_DEMO=folder        where the demo range folder is made (build/demo)
#   BV_DEMO_SHOTS=n       shots per lane (20: two series of ten)
#   BV_DEMO_PACE=seconds  between two shots (0.5)
#   BV_DEMO_SEED=n        the shooters' draws start from n: the same shots
#                         every time
#   BV_BUILD=folder       run the programs of this build; nothing is built
#   BV_DEMO_PROGRAMS=...  the programs started ("BVLeder BVVis BVRes"); a test
#                         that runs one of them itself leaves it out
set -euo pipefail
cd "$(dirname "$0")/.."
# A folder this user may make or write: the nearest part of it that is there
# must be writable, and a build's own CMakeFiles too.
ours() {  # FOLDER
    local p=$1
    while [ ! -e "$p" ]; do p=$(dirname "$p"); done
    [ -w "$p" ] && { [ ! -d "$1/CMakeFiles" ] || [ -w "$1/CMakeFiles" ]; }
}
owner() { local p=$1; while [ ! -e "$p" ]; do p=$(dirname "$p"); done; stat -c %U "$p"; }
if [ -z "${BV_BUILD:-}" ] && ! ours build/release; then
    if [ -x build/release/range/BVLeder ]; then
        echo "run.sh: $PWD/build/release is $(owner build/release)'s, not yours to build in: run the demo from a checkout of your own (git clone $PWD), or run this build's programs with BV_BUILD=$PWD/build/release BV_DEMO=\$HOME/bv-demo bash $PWD/scripts/run.sh" >&2
    else
        echo "run.sh: $PWD is $(owner build/release)'s, not yours to build in: run the demo from a checkout of your own (git clone $PWD)" >&2
    fi
    exit 1
fi
if [ -z "${BV_BUILD:-}" ]; then
    scripts/build-release.sh
    BUILD=$PWD/build/release
else
    BUILD=$(cd "$BV_BUILD" && pwd)
fi

DEMO=${BV_DEMO:-$PWD/build/demo}
if ! ours "$DEMO"; then
    echo "run.sh: the demo's folder $DEMO is $(owner "$DEMO")'s, not yours to write: BV_DEMO=\$HOME/bv-demo names one of your own" >&2
    exit 1
fi
SHOTS=${BV_DEMO_SHOTS:-20}
PACE=${BV_DEMO_PACE:-0.5}
PROGRAMS=${BV_DEMO_PROGRAMS-BVLeder BVVis BVRes}
BVTOOL=$BUILD/tools/bvtool/bvtool
BVSIM=$BUILD/tools/bvsim/bvsim
BVLEDER=$BUILD/range/BVLeder
BVVIS=$BUILD/display/BVVis
BVRES=$BUILD/results/BVRes
starts() { case " $PROGRAMS " in *" $1 "*) return 0 ;; *) return 1 ;; esac; }

# --- The demo range folder and the display's folder beside it ---
scripts/demo-folder.sh "$BUILD" "$DEMO"
DISPLAY_DIR=$DEMO/display
# BVRes's working folder, and the range's results sent into its BV; its
# profile stays in the demo's own configuration folder, away from the one
# an office of this computer uses.
OFFICE=$DEMO/office
EXCHANGE=$DEMO/BV
if starts BVRes; then
    scripts/demo-office.sh "$BUILD" "$DEMO"
    EXCHANGE=$OFFICE/BV
fi

# --- The simulated target units, left set to competition 1 and relay 1 ---
pids=()
cleanup() {
    trap - EXIT INT TERM
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    echo
    echo "Demo ended. The range folder stays in $DEMO:"
    "$BVTOOL" cards "$DEMO" 1 || true
    # A stop ends the script too, not only its programs.
    exit "${demo_status:-0}"
}
trap cleanup EXIT INT TERM

"$BVSIM" --link "$DEMO/COM1" --units 1-10 --comp 1 --relay 1 --program 10,10 --control "$DEMO/bvsim.ctl" \
    >"$DEMO/bvsim.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    grep -q '^ready' "$DEMO/bvsim.log" 2>/dev/null && break
    sleep 0.1
done
grep -q '^ready' "$DEMO/bvsim.log" || { echo "bvsim did not start:"; cat "$DEMO/bvsim.log"; demo_status=1; exit 1; }

# --- The range control ---
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
    echo "No display: BVLeder runs on Qt's offscreen platform (no window is shown)."
fi
# A first start speaks the machine's language (LC_ALL, LC_MESSAGES or LANG)
# when the programs have it: Norwegian, Danish, Swedish, English or German.
# On another machine BVLeder would ask for one: the demo speaks English
# there, unless one was chosen before. File > Language chooses another.
CONFIG="${XDG_CONFIG_HOME:-$HOME/.config}/Brevandi"
mkdir -p "$CONFIG"
profile() { "$BVTOOL" ini get "$CONFIG/$1.ini" "$2" "$3" 2>/dev/null || true; }
machine_locale=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
case ${machine_locale%%[_.@]*} in
nb | nn | no | da | sv | en | de) ;;
*)
    if [ -z "$(profile BVLeder Context Language)" ]; then
        "$BVTOOL" ini set "$CONFIG/BVLeder.ini" Context Language EN >/dev/null
    fi
    ;;
esac
# A first start shows the shots view, the lane list with every shot of the
# series, as the pictures of the README show it (Alt+1 to Alt+6 the others).
if [ -z "$(profile BVLeder Context Tab)" ]; then
    "$BVTOOL" ini set "$CONFIG/BVLeder.ini" Context Tab 3 >/dev/null
fi
# The windows on one screen side by side, none over another
# (scripts/demo-places.sh): the range control on the left, the display at the
# top right, unless they were placed before; BVRes, whose profile is the
# demo's, under the display.
if [ -n "${DISPLAY:-}" ]; then
    SCREEN=$( (xdpyinfo 2>/dev/null || true) | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
    read -r SW SH <<<"${SCREEN:-1280 800}"
    PLACES=$(scripts/demo-places.sh "$SW" "$SH")
    place() {  # PROFILE PROGRAM
        local ini=$1 key values
        [ -z "$("$BVTOOL" ini get "$ini" Context WindowX0 2>/dev/null || true)" ] || return 0
        read -r -a values <<<"$(sed -n "s/^$2 //p" <<<"$PLACES")"
        for key in WindowX0 WindowY0 WindowX1 WindowY1; do
            echo "ini set '$ini' Context $key ${values[0]}"
            values=("${values[@]:1}")
        done | "$BVTOOL" batch - >/dev/null
    }
fi
# Each program started, by name; its output goes to $DEMO/NAME.out.
declare -A program_pid
started() {  # NAME PID
    program_pid[$1]=$2
    pids+=("$2")
}
if starts BVLeder; then
    [ -z "${DISPLAY:-}" ] || place "$CONFIG/BVLeder.ini" BVLeder
    (cd "$DEMO" && BV_COM1="$DEMO/COM1" exec "$BVLEDER") >"$DEMO/BVLeder.out" 2>&1 &
    started BVLeder $!
fi

# --- The display: its select dialog counts down, then the pictures show ---
if starts BVVis; then
    [ -z "${DISPLAY:-}" ] || place "$CONFIG/BVVis.ini" BVVis
    (cd "$DISPLAY_DIR" && exec "$BVVIS" --window) >"$DEMO/BVVis.out" 2>&1 &
    started BVVis $!
fi

# --- The results program: its worker becomes the exchange's reader after a
# few quiet passes, then takes the range's result files in ---
if starts BVRes; then
    # Under the display; its profile is made anew with the office.
    [ -z "${DISPLAY:-}" ] || place "$DEMO/config/Brevandi/BVRes.ini" BVRes
    (cd "$OFFICE" && XDG_CONFIG_HOME="$DEMO/config" exec "$BVRES") >"$DEMO/BVRes.out" 2>&1 &
    started BVRes $!
fi

# A program that ended is told once, with the end of what it wrote; one that
# failed (a status other than 0, or a signal) is said to have died. The range
# control's end ends the demo.
declare -A program_ended
check_programs() {
    local name pid status
    for name in BVLeder BVVis BVRes; do
        [ -n "${program_pid[$name]:-}" ] || continue
        pid=${program_pid[$name]}
        [ -z "${program_ended[$name]:-}" ] || continue
        kill -0 "$pid" 2>/dev/null && continue
        status=0
        wait "$pid" || status=$?
        program_ended[$name]=$status
        if [ "$status" -eq 0 ]; then
            echo "$name has ended."
        else
            echo "$name died (status $status). The end of $DEMO/$name.out:"
            tail -n 15 "$DEMO/$name.out" | sed 's/^/  /'
        fi
        [ "$name" != BVLeder ] || demo_status=$status
    done
    [ -z "${demo_status:-}" ] || exit "$demo_status"
}

# The programs die at once when they cannot start (no display they can use,
# a library missing): a few seconds to show it before they are described.
for _ in $(seq 6); do
    sleep 0.5
    check_programs
done
alive() { starts "$1" && [ -z "${program_ended[$1]:-}" ]; }

echo
if alive BVLeder; then
    cat <<TXT
BVLeder runs on $DEMO with ten simulated target units on COM1.
Watch the shots arrive:
  tail -f $DEMO/bvsim.log            each shot as BVLeder acknowledges it ('ack LANE ...')
  $BVTOOL cards $DEMO 1              the cards and their shot counts
  $BVTOOL shots $DEMO 1 1 LANE       the shots of one lane's card
  ls $EXCHANGE                        results for the results program (H1R001LL.txt)
  $DEMO/BVLog.txt                    BVLeder's log (errors only by default)
TXT
else
    echo "Ten simulated target units wait on $DEMO/COM1 ($DEMO/bvsim.log); no range control runs."
fi
if alive BVVis; then
    cat <<TXT
BVVis shows the range from $DISPLAY_DIR: ten faces with the clock, then the list.
  $BVVIS --render 1 1 faces.png --folder $DISPLAY_DIR --report   the faces as a PNG file
TXT
fi
if alive BVRes; then
    cat <<TXT
BVRes keeps the results in $OFFICE; its results tab shows a target's card.
  $BVTOOL res card $OFFICE 1 1 LANE  the shots of one lane as BVRes took them
TXT
fi
echo "Ctrl+C ends the demo."
echo

# --- The shooters: a shot every half second on a random lane ---
# Shots fall as shooters place them: most near the centre, fewer further out,
# one in eight wide of the group. Four draws added make the bell; a spread of
# 80 mm on the 300 m face (rings 75 mm apart) puts most shots in the 8, 9 and
# 10 rings, the wide ones three times as far out.
# The draws stay in this shell (a subshell draws anew), so that a seed gives
# the same shots every time.
aim() {  # sets AIM, micrometres from the centre
    local bell=$((RANDOM + RANDOM + RANDOM + RANDOM - 65534))
    if [ $((RANDOM % 8)) -eq 0 ]; then AIM=$((bell * 127 / 10)); else AIM=$((bell * 127 / 30)); fi
}
millimetres() {  # micrometres as millimetres with three decimals
    local v=$1 sign=
    if [ "$v" -lt 0 ]; then sign=-; v=$((-v)); fi
    printf '%s%d.%03d' "$sign" $((v / 1000)) $((v % 1000))
}
[ -z "${BV_DEMO_SEED:-}" ] || RANDOM=$BV_DEMO_SEED
# Every shot is drawn first and measured in one bvtool run (a run per shot
# would cost more than the pace between two), then fired at the pace.
declare -a fired draws
for lane in $(seq 10); do fired[$lane]=0; done
total=0
while [ "$total" -lt $((SHOTS * 10)) ]; do
    lane=$((RANDOM % 10 + 1))
    n=$((fired[lane] + 1))
    [ "$n" -le "$SHOTS" ] || continue
    fired[$lane]=$n
    total=$((total + 1))
    aim
    x=$AIM
    aim
    y=$AIM
    draws+=("$lane $n $x $y")
done
mapfile -t values < <(for draw in "${draws[@]}"; do
    read -r lane n x y <<<"$draw"
    echo "score 0 $(millimetres "$x") $(millimetres "$y")"
done | "$BVTOOL" batch -)
[ "${#values[@]}" -eq "${#draws[@]}" ] || { echo "bvtool measured ${#values[@]} of ${#draws[@]} shots"; demo_status=1; exit 1; }
for i in "${!draws[@]}"; do
    read -r lane n x y <<<"${draws[$i]}"
    # No series: each unit shoots in its own, the one the range control gave it.
    echo "shot $lane $n ${values[$i]} $x $y" >"$DEMO/bvsim.ctl"
    sleep "$PACE"
    check_programs
done
echo "Every lane has fired its $SHOTS shots; the demo keeps running until Ctrl+C."
# Closing BVLeder's window ends the demo too.
while :; do
    sleep 1
    check_programs
done
