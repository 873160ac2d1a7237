#!/usr/bin/env bash
# The programs' windows on a real X server, as users have them:
#
# - BVLeder, BVVis and BVRes, each started five times under a window manager
#   (openbox) and five times without one, stand at every start where their
#   profile placed them before the first, with the same size, and leave the
#   profile's rectangle as it was. BVRes keeps its outer rectangle, frame
#   included; BVLeder and BVVis the one inside the frame. BVRemote, a dialog
#   that keeps no place, stands at every start where it stood at the first.
# - The demo's three windows, placed by scripts/run.sh under the window
#   manager on a laptop's screen of 1366 x 768 after a demo run without a
#   display, stand whole on the screen and cover none of each other, frames
#   included; the run without a display left no place in their profiles.
#   The screen is pictured as demo-1366x768.png, in the run's own folder
#   or where BV_SCREENS names.
#
# - BVLeder's first start, with no place in its profile, and a start on a
#   place kept at the screen's top left (where a window without a frame
#   stood), under the window manager on 800 x 600, 1024 x 768, 1366 x 768
#   and a larger screen: its frame, title bar and status bar included,
#   stands inside the screen, and the profile keeps a place whose frame
#   does. BVVis's, BVRes's and BVRemote's first starts on 800 x 600,
#   1024 x 768 and 1366 x 768 stand inside the screen too. Asked for
#   pictures (BV_SCREENS), it pictures BVLeder's first start on 800 x 600 in
#   range-first-start-800x600.png there.
# - Each of the three, sized by someone else the moment its window shows,
#   keeps in its profile the rectangle the window then stands at.
#
#   tests/window-places.sh SOURCE BUILD   SOURCE the checkout, BUILD a build
#                                         folder with the programs and bvtool
set -euo pipefail
SOURCE=$(cd "$1" && pwd)
BUILD=$(cd "$2" && pwd)
BVTOOL=$BUILD/tools/bvtool/bvtool
STARTS=5
for tool in Xvfb openbox xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/window-places.XXXXXX")
# The programs, the window manager and their fonts' caches keep what they
# keep in a home of the test's own.
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache \
    XDG_STATE_HOME=$work/home/.local/state XDG_RUNTIME_DIR=$work/home/runtime
unset XDG_CONFIG_HOME
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
servers=
managers=
demo_check=
laptop_check=
cleanup() {
    for p in $demo_check $laptop_check $managers $servers; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# A pause without a process of its own: a read that waits on a pipe nobody
# writes. The checks poll windows many times a second, several at once, and
# on a loaded machine each process started costs more than the look itself.
exec {pause_fd}<> <(:)
pause() { read -r -t "$1" -u "$pause_fd" _ || true; }
# Failures are counted in a file: the programs' starts run side by side, in
# shells of their own.
fail() {
    echo "FAIL: $*"
    echo "$*" >>"$work/failures"
}

# --- X servers of our own, on display numbers they choose ---
# The programs' starts run on one, the demo on another at the same time: most
# of either is waiting for windows to show and stand still.
# -noreset: without it a server starts afresh each time its last client
# leaves, and a program that connects meanwhile (on a loaded machine a
# while) is turned away.
start_server() {  # NAME [WxH]: exports DISPLAY for the new server
    Xvfb -displayfd 3 -screen 0 "${2:-1600x1000}x24" -nolisten tcp -noreset 3>"$work/$1.display" 2>"$work/$1-Xvfb.log" &
    servers="$servers $!"
    for _ in $(seq 100); do
        [ -s "$work/$1.display" ] && break
        pause 0.1
    done
    [ -s "$work/$1.display" ] || { echo "Xvfb did not start:"; cat "$work/$1-Xvfb.log"; exit 1; }
    export DISPLAY=:$(head -n 1 "$work/$1.display")
}
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# openbox on the display of DISPLAY; its process id in $manager.
start_manager() {
    openbox --sm-disable >"$work/openbox$DISPLAY.log" 2>&1 &
    manager=$!
    managers="$managers $manager"
    for _ in $(seq 100); do
        [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]] && return 0
        pause 0.1
    done
    echo "openbox did not start:"
    cat "$work/openbox$DISPLAY.log"
    exit 1
}
stop_manager() {
    kill "$manager" 2>/dev/null || true
    wait "$manager" 2>/dev/null || true
    manager=
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
}

# --- A window's rectangles, as X0 Y0 X1 Y1 ---
# Each look is one xwininfo (and one xprop for the frame), read by the
# shell itself: the looks run many times a second.
inner_rect() {  # WINDOW: sets rect, empty when the window is not there
    local info line x= y= w= h=
    rect=
    info=$(xwininfo -id "$1" 2>/dev/null) || return 0
    while read -r line; do
        case $line in
        "Absolute upper-left X:"*) x=${line##* } ;;
        "Absolute upper-left Y:"*) y=${line##* } ;;
        "Width:"*) w=${line##* } ;;
        "Height:"*) h=${line##* } ;;
        esac
    done <<<"$info"
    [ -z "$h" ] || rect="$x $y $((x + w)) $((y + h))"
}
frame_extents() {  # WINDOW: sets extents (LEFT RIGHT TOP BOTTOM), empty before a window manager framed it
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || true
    if [[ "$extents" == *=* ]]; then
        extents=${extents#*= }
        extents=${extents//,/}
    else
        extents=
    fi
}
outer_rect() {  # WINDOW: sets rect to the inner rectangle and the frame the window manager drew around it
    local x0 y0 x1 y1 left=0 right=0 top=0 bottom=0 extents
    inner_rect "$1"
    [ -n "$rect" ] || return 0
    read -r x0 y0 x1 y1 <<<"$rect"
    frame_extents "$1"
    [ -z "$extents" ] || read -r left right top bottom <<<"$extents"
    rect="$((x0 - left)) $((y0 - top)) $((x1 + right)) $((y1 + bottom))"
}
inner_of() { local rect; inner_rect "$1"; echo "$rect"; }  # WINDOW
outer_of() { local rect; outer_rect "$1"; echo "$rect"; }  # WINDOW
# The program's visible window whose title starts with TITLE, looked for
# every PAUSE seconds (0.2 unless given) for up to two minutes. Prints its id.
window_of() {  # PID TITLE [PAUSE]
    local id ids end=$((SECONDS + 120))
    while [ "$SECONDS" -lt "$end" ]; do
        ids=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null) || true
        for id in $ids; do
            [[ "$(xdotool getwindowname "$id" 2>/dev/null)" != "$2"* ]] || { echo "$id"; return 0; }
        done
        kill -0 "$1" 2>/dev/null || return 1
        pause "${3:-0.2}"
    done
    return 1
}
# The window's rectangle (RECT: inner_of or outer_of) once it stands still.
# A window with a place to reach (WANTED) is taken once it stands there, as
# the window manager framed it, for half a second: the program and the
# manager are done placing it. Any other window is taken once it stood still
# for STILL milliseconds (two seconds unless given). A loaded machine may
# take its time to map, frame and place the window; one that stands still
# elsewhere for a minute is taken where it is. Looked at four times a second.
# Prints the rectangle.
now_ms() { local t=${EPOCHREALTIME//[!0-9]/}; ms=$((10#$t / 1000)); }  # sets ms
framed() {  # WINDOW: under a window manager, once it has drawn the window's frame
    local extents
    [ -z "${manager:-}" ] || { frame_extents "$1"; [ -n "$extents" ]; }
}
settled_rect() {  # RECT WINDOW [WANTED] [STILL]
    local now last= since end ms still=${4:-2000} rect
    [ -z "${3:-}" ] || still=500
    now_ms
    since=$ms
    end=$((ms + 60000))
    while :; do
        "${1%_of}_rect" "$2"
        now=$rect
        now_ms
        [ -n "$now" ] && [ "$now" = "$last" ] || since=$ms
        last=$now
        if [ $((ms - since)) -ge "$still" ] && { [ -z "${3:-}" ] || { [ "$now" = "$3" ] && framed "$2"; }; }; then
            break
        fi
        [ "$ms" -lt "$end" ] || break
        pause 0.25
    done
    echo "$last"
}
# The profiles' rectangles, read as the programs read them: bvtool, one run
# for them all (a checked bvtool takes about a second to start and end on a
# loaded machine). A line a profile, in their order; the batch stops at a
# value it cannot read, and the profiles from there on read as empty.
rect_keys=(WindowX0 WindowY0 WindowX1 WindowY1)
stored_rects() {  # PROFILE...
    local ini k
    for ini in "$@"; do
        for k in "${rect_keys[@]}"; do
            echo "ini get '$ini' Context $k"
        done
    done | "$BVTOOL" batch - 2>/dev/null | paste -d ' ' - - - - || true
}
stored_rect() { stored_rects "$1"; }  # PROFILE
store_rect() {  # PROFILE X0 Y0 X1 Y1
    local ini=$1 k
    shift
    for k in "${rect_keys[@]}"; do
        echo "ini set '$ini' Context $k $1"
        shift
    done | "$BVTOOL" batch - >/dev/null
}

# Each program: its profile, its folder, its command, its title and whether
# the profile keeps the outer rectangle. The folders are the demo's, or those
# of the copy RANGE names: a range control refuses a range folder another
# runs on, so checks that start one at the same time each have their own.
run_program() {  # NAME
    local range=${RANGE:-$DEMO}
    case "$1" in
    BVLeder) cd "$range" && exec "$BUILD/range/BVLeder" ;;
    BVVis) cd "$range/display" && exec "$BUILD/display/BVVis" --window ;;
    BVRes) cd "$range/office" && XDG_CONFIG_HOME=${RES_CONFIG:-$range/config} exec "$BUILD/results/BVRes" ;;
    BVRemote)
        local remote=${RANGE:+$RANGE/remote}
        mkdir -p "${remote:=$work/remote}" && cd "$remote" && exec "$BUILD/remote/BVRemote"
        ;;
    esac
}
profile_of() {
    case "$1" in
    BVRes) echo "$DEMO/config/Brevandi/BVRes.ini" ;;
    *) echo "$CONFIG/Brevandi/$1.ini" ;;
    esac
}
title_of() {
    # BVVis's select dialog comes first; its pictures' window carries the
    # profile's name.
    case "$1" in
    BVVis) echo "BVVis - Demo" ;;
    *) echo "$1" ;;
    esac
}
rect_kept() {  # NAME: how the program's profile keeps its rectangle
    if [ "$1" = BVRes ]; then echo outer_of; else echo inner_of; fi
}

# Places apart from every edge, so that no window manager needs to move them.
# BVRemote keeps none: its first start shows where it stands.
declare -A place=(
    [BVLeder]="140 130 940 730"
    [BVVis]="260 190 1060 690"
    [BVRes]="310 170 1112 795"
)

starts_keep_their_place() {  # NAME MODE
    local name=$1 mode=$2 ini= pid w wanted n started=0 kept copies=() profiles=() seen=() status=()
    wanted=${place[$name]:-}
    if [ -n "$wanted" ]; then
        ini=$(profile_of "$name")
        store_rect "$ini" $wanted
    fi
    for n in $(seq "$STARTS"); do
        (run_program "$name") >"$work/$name-$mode-$n.out" 2>&1 &
        pid=$!
        if ! w=$(window_of "$pid" "$(title_of "$name")"); then
            fail "$name ($mode), start $n: no window"
            tail -n 20 "$work/$name-$mode-$n.out"
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            break
        fi
        seen[n]=$(settled_rect "$(rect_kept "$name")" "$w" "$wanted")
        kill -TERM "$pid"
        status[n]=0
        wait "$pid" || status[n]=$?
        started=$n
        # The profile as this start left it, read with the others' after
        # the last start.
        if [ -n "$ini" ]; then
            cp "$ini" "$work/$name-$mode-$n.ini"
            copies+=("$work/$name-$mode-$n.ini")
        fi
        [ -n "$wanted" ] || wanted=${seen[n]}
    done
    [ -z "$ini" ] || mapfile -t profiles < <(stored_rects "${copies[@]}")
    for n in $(seq "$started"); do
        kept=none
        [ -z "$ini" ] || kept=${profiles[n - 1]:-}
        echo "$name ($mode), start $n: window ${seen[n]}, profile $kept, status ${status[n]}"
        [ "${seen[n]}" = "$wanted" ] || fail "$name ($mode), start $n: the window stands at ${seen[n]}, not $wanted"
        [ -z "$ini" ] || [ "$kept" = "$wanted" ] || fail "$name ($mode), start $n: the profile keeps $kept, not $wanted"
        if [ "${status[n]}" -ne 0 ]; then
            fail "$name ($mode), start $n: ended with status ${status[n]}"
            tail -n 20 "$work/$name-$mode-$n.out"
        fi
    done
}

# The boxes a program shows over its window, each answered with Enter as a
# user would, until none is left (ten seconds at most).
boxes_answered() {  # PID WINDOW
    local id end=$((SECONDS + 10)) left
    while [ "$SECONDS" -lt "$end" ]; do
        left=
        for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
            [ "$id" != "$2" ] || continue
            left=$id
            xdotool windowactivate --sync "$id" key Return 2>/dev/null || true
        done
        [ -n "$left" ] || return 0
        pause 0.5
    done
}

# NAME started with the profiles of CONFIG (BVRes's too), its output in OUT,
# until the window manager has framed its window and it stands still past
# the program's last look at its frame: sets pid, w and frame (its
# rectangle, frame included). Without a window it fails as WHAT and
# returns 1.
framed_start() {  # NAME CONFIG OUT WHAT
    (XDG_CONFIG_HOME=$2 RES_CONFIG=$2 run_program "$1") >"$3" 2>&1 &
    pid=$!
    if ! w=$(window_of "$pid" "$(title_of "$1")"); then
        fail "$4: no window"
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        return 1
    fi
    for _ in $(seq 240); do framed "$w" && break; pause 0.25; done
    frame=$(settled_rect outer_of "$w" "" 4000)
}
inside_screen() {  # WIDTH HEIGHT X0 Y0 X1 Y1
    [ -n "${6:-}" ] && [ "$3" -ge 0 ] && [ "$4" -ge 0 ] && [ "$5" -le "$1" ] && [ "$6" -le "$2" ]
}

# BVLeder with no place kept, or the top left of the screen kept for the
# window inside the frame: the window manager's frame and title bar stand
# inside the screen, where the window can be dragged, and so does the place
# kept for the next start.
first_start_on_screen() {  # WIDTH HEIGHT
    local kept config what pid w frame x0 y0 x1 y1 left right top bottom extents inner
    for kept in none top-left; do
        config=$work/first-$1x$2-$kept
        what="BVLeder's start on $1 x $2 (place kept: $kept)"
        mkdir -p "$config/Brevandi"
        "$BVTOOL" ini set "$config/Brevandi/BVLeder.ini" Context Language EN >/dev/null
        [ "$kept" = none ] || store_rect "$config/Brevandi/BVLeder.ini" 0 0 800 600
        framed_start BVLeder "$config" "$work/first-$1x$2-$kept.out" "$what" || continue
        frame_extents "$w"
        # The smallest screen, for the manual, when pictures are asked for
        # (BV_SCREENS, an absolute folder): the whole window, its status bar
        # included, once the start-up box is answered.
        if [ -n "${BV_SCREENS:-}" ] && [ "$1x$2" = 800x600 ] && [ "$kept" = none ]; then
            boxes_answered "$pid" "$w"
            mkdir -p "$BV_SCREENS"
            "$BUILD/tests/bv_screen_grab" "$BV_SCREENS/range-first-start-800x600.png" ||
                fail "BVLeder's first start on 800 x 600 was not pictured"
        fi
        kill -TERM "$pid"
        wait "$pid" || true
        inner=$(stored_rect "$config/Brevandi/BVLeder.ini")
        echo "$what: frame $frame, profile $inner"
        # shellcheck disable=SC2086
        inside_screen "$1" "$2" $frame || fail "$what: its frame $frame is not inside the screen"
        # The place kept is the window's inside the frame: with the frame's
        # edges around it, inside the screen as well.
        left=0 right=0 top=0 bottom=0
        [ -z "$extents" ] || read -r left right top bottom <<<"$extents"
        read -r x0 y0 x1 y1 <<<"$inner"
        [ -n "$y1" ] && inside_screen "$1" "$2" $((x0 - left)) $((y0 - top)) $((x1 + right)) $((y1 + bottom)) ||
            fail "$what: the profile keeps $x0 $y0 $x1 $y1, whose frame leaves the screen"
    done
}

# Each program's first start, with nothing in its profile, on a small
# screen under the window manager: the whole frame, title bar and the
# status bar at the window's foot included, stands inside the screen.
first_places_inside() {  # WIDTH HEIGHT NAME...
    local width=$1 height=$2 name config what pid w frame
    shift 2
    for name in "$@"; do
        config=$work/first-$name-$width
        what="$name's first start on $width x $height"
        mkdir -p "$config/Brevandi"
        framed_start "$name" "$config" "$work/first-$name-$width.out" "$what" || continue
        kill -TERM "$pid"
        wait "$pid" || true
        echo "$what: frame $frame"
        # shellcheck disable=SC2086
        inside_screen "$width" "$height" $frame || fail "$what: its frame $frame is not inside the screen"
    done
}

# Sized by someone else the moment it shows (the user, or the window manager
# answering late), while the program may still take what comes for the
# manager's answer to its placing: once the window has settled, its profile
# keeps it as it stands, so that the next start shows it so.
sized_as_it_shows_is_kept() {  # NAME [MODE]
    local name=$1 ini pid w seen kept rect x0 y0 x1 y1
    ini=$(profile_of "$name")
    store_rect "$ini" ${place[$name]}
    (run_program "$name") >"$work/$name-sized.out" 2>&1 &
    pid=$!
    if ! w=$(window_of "$pid" "$(title_of "$name")" 0.01); then
        fail "$name sized as it shows: no window"
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        return
    fi
    # As a user drags a corner: a size, and another once the window took
    # the first.
    xdotool windowsize "$w" 400 300 2>/dev/null || true
    for _ in $(seq 50); do
        inner_rect "$w"
        read -r x0 y0 x1 y1 <<<"$rect"
        [ "$((x1 - x0)) $((y1 - y0))" != "400 300" ] || break
        pause 0.1
    done
    xdotool windowsize "$w" 420 320 2>/dev/null || true
    # Standing still past the time the program gives the manager to answer
    # a placing (BVRes three seconds): a placing of the program's since the
    # last size would have moved the window to its profile's place.
    seen=$(settled_rect "$(rect_kept "$name")" "$w" "" 5000)
    kill -TERM "$pid"
    wait "$pid" || true
    kept=$(stored_rect "$ini")
    echo "$name sized as it shows: window $seen, profile $kept"
    [ "$seen" = "$kept" ] || fail "$name sized as it shows: the window stands at $seen, its profile keeps $kept"
}

# Most of a start is waiting (for the window, for it to stand still), so the
# programs start side by side, each in its own place; their reports follow
# one another.
side_by_side() {  # CHECK MODE NAME...: CHECK NAME MODE for each NAME at once
    local check=$1 mode=$2 name pids=()
    shift 2
    for name in "$@"; do
        "$check" "$name" "$mode" >"$work/$check-$name-$mode.log" 2>&1 &
        pids+=("$!")
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || fail "$check ($mode) ended early"
    done
    for name in "$@"; do
        cat "$work/$check-$name-$mode.log"
    done
}

# --- The demo under a window manager: three windows side by side ---
# On an X server of its own, while the programs start one after another on
# another. First the demo without a display, as the README offers it: the
# places its windows take there are nobody's, and its programs' profiles
# keep none that the demo on the screen would then take.
DEMO_SCREEN=(1366 768)
demo_windows() {
    local demo name pid w a b ini x0 y0 x1 y1
    BV_BUILD=$BUILD BV_DEMO=$work/demo BV_DEMO_SHOTS=1 BV_DEMO_PACE=0.1 XDG_CONFIG_HOME=$work/demo-config DISPLAY= \
        bash "$SOURCE/scripts/run.sh" >"$work/run-unseen.out" 2>&1 &
    demo=$!
    # Until the display's countdown has started its pictures in their window
    # (its profile notes the profile started), and a moment for the windows.
    for _ in $(seq 600); do
        grep -q '^\[LastStart\]' "$work/demo-config/Brevandi/BVVis.ini" 2>/dev/null && break
        kill -0 "$demo" 2>/dev/null || break
        pause 0.2
    done
    sleep 2
    kill -TERM "$demo" 2>/dev/null || true
    wait "$demo" 2>/dev/null || true
    for name in BVLeder BVVis; do
        ini=$work/demo-config/Brevandi/$name.ini
        [ -s "$ini" ] || fail "the demo without a display: no profile of $name"
        [ -z "$("$BVTOOL" ini get "$ini" Context WindowX0 2>/dev/null || true)" ] ||
            fail "the demo without a display left $name the place $(stored_rect "$ini")"
    done

    BV_BUILD=$BUILD BV_DEMO=$work/demo BV_DEMO_SHOTS=5 BV_DEMO_PACE=0.1 XDG_CONFIG_HOME=$work/demo-config \
        bash "$SOURCE/scripts/run.sh" >"$work/run.out" 2>&1 &
    demo=$!
    # shellcheck disable=SC2064
    trap "kill -TERM $demo 2>/dev/null || true" EXIT
    declare -A outer
    for name in BVLeder BVVis BVRes; do
        pid=
        # Looked for until the demo has ended (a demo that could not start
        # shows nothing, however long one waits).
        for _ in $(seq 600); do
            pid=$(pgrep -n -x "$name" -P "$demo" 2>/dev/null || true)
            [ -z "$pid" ] && kill -0 "$demo" 2>/dev/null || break
            pause 0.2
        done
        if [ -z "$pid" ] || ! w=$(window_of "$pid" "$(title_of "$name")"); then
            fail "the demo's $name shows no window"
            cat "$work/run.out"
            continue
        fi
        outer[$name]=$(settled_rect outer_of "$w")
        echo "the demo's $name: ${outer[$name]}, frame included"
        read -r x0 y0 x1 y1 <<<"${outer[$name]}"
        [ "$x0" -ge 0 ] && [ "$y0" -ge 0 ] && [ "$x1" -le "${DEMO_SCREEN[0]}" ] && [ "$y1" -le "${DEMO_SCREEN[1]}" ] ||
            fail "the demo's $name (${outer[$name]}) is not whole on the screen of ${DEMO_SCREEN[0]} x ${DEMO_SCREEN[1]}"
    done
    for a in BVLeder BVVis BVRes; do
        for b in BVLeder BVVis BVRes; do
            [[ "$a" < "$b" ]] || continue
            [ -n "${outer[$a]:-}" ] && [ -n "${outer[$b]:-}" ] || continue
            # shellcheck disable=SC2086
            ! overlap ${outer[$a]} ${outer[$b]} || fail "the demo's $a (${outer[$a]}) covers $b (${outer[$b]})"
        done
    done
    # The screen as the user sees it, once the shooters have fired.
    for _ in $(seq 100); do
        grep -q 'Every lane has fired' "$work/run.out" && break
        pause 0.2
    done
    sleep 1
    # In the run's own folder, or where BV_SCREENS names (docs/screens).
    local pictures=${BV_SCREENS:-$work}
    mkdir -p "$pictures"
    "$BUILD/tests/bv_screen_grab" "$pictures/demo-${DEMO_SCREEN[0]}x${DEMO_SCREEN[1]}.png" ||
        fail "the demo's screen was not pictured"
    kill -TERM "$demo" 2>/dev/null || true
    wait "$demo" 2>/dev/null || true
}
overlap() {  # X0 Y0 X1 Y1 X0 Y0 X1 Y1
    [ "$1" -lt "$7" ] && [ "$5" -lt "$3" ] && [ "$2" -lt "$8" ] && [ "$6" -lt "$4" ]
}
start_server demo "${DEMO_SCREEN[0]}x${DEMO_SCREEN[1]}"
start_manager
demo_windows >"$work/demo.log" 2>&1 &
demo_check=$!

start_server places
# --- The programs' folders: the demo's range, display and office ---
DEMO=$work/range
CONFIG=$work/config
export XDG_CONFIG_HOME=$CONFIG
(cd "$SOURCE" && scripts/demo-folder.sh "$BUILD" "$DEMO" && scripts/demo-office.sh "$BUILD" "$DEMO")
# No line is opened: the range control runs without target units.
"$BVTOOL" cfg set "$DEMO/BVLeder.bvc" 1 1 3 1 >/dev/null
mkdir -p "$CONFIG/Brevandi"
"$BVTOOL" ini set "$CONFIG/Brevandi/BVLeder.ini" Context Language EN >/dev/null
# The screens checked beside this one each run their programs on a copy of
# the folders, taken before any program runs: each BVLeder shows its own
# first start, not a box saying another runs on the folder.
for size in 1366x768 800x600 1024x768; do
    cp -a "$DEMO" "$work/range-$size"
done

# BVLeder's first start, on a laptop's screen and on this larger one, each
# under a window manager of its own, side by side. BVRemote asks for no
# place: a window manager puts it where other windows leave room, so under
# one it starts alone, on the laptop's screen once BVLeder is done there.
# Without one nothing moves a window another shows beside it: all four start
# side by side.
places_display=$DISPLAY
start_server first 1366x768
(
    RANGE=$work/range-1366x768
    start_manager
    first_start_on_screen 1366 768
    first_places_inside 1366 768 BVVis BVRes BVRemote
    starts_keep_their_place BVRemote openbox
    stop_manager
) >"$work/laptop.log" 2>&1 &
laptop_check=$!
# The small screens of older club computers, each a server of its own.
small_checks=
for size in 800x600 1024x768; do
    start_server "small-$size" "$size"
    (
        RANGE=$work/range-$size
        start_manager
        first_start_on_screen "${size%x*}" "${size#*x}"
        first_places_inside "${size%x*}" "${size#*x}" BVVis BVRes BVRemote
        stop_manager
    ) >"$work/small-$size.log" 2>&1 &
    small_checks="$small_checks $!"
done
export DISPLAY=$places_display
start_manager
first_start_on_screen 1600 1000
side_by_side starts_keep_their_place openbox BVLeder BVVis BVRes
side_by_side sized_as_it_shows_is_kept openbox BVLeder BVVis BVRes
stop_manager
wait "$laptop_check" || fail "the checks on the laptop's screen ended early"
cat "$work/laptop.log"
for check in $small_checks; do wait "$check" || fail "the checks on a small screen ended early"; done
cat "$work"/small-*.log
side_by_side starts_keep_their_place none BVLeder BVVis BVRes BVRemote

wait "$demo_check" || fail "the demo's check ended early"
demo_check=
cat "$work/demo.log"

[ ! -s "$work/failures" ] || { echo "$(wc -l <"$work/failures") failures"; exit 1; }
echo "every window kept its place"
