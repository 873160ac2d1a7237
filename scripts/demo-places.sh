#!/usr/bin/env bash
# Where scripts/run.sh puts the demo's three windows on one screen, so that
# none covers another. The results program gets its first size of 800 x 600
# wherever the range control keeps room enough beside it: at the bottom
# right, with the display above it where that leaves the display a useful
# picture, else the display under the range control down the left. On a
# screen too small for that the right half holds the display and under it
# the results program, in the lower two thirds. Prints a line per program,
# the window's rectangle as its profile keeps it:
#
#   BVLeder X0 Y0 X1 Y1
#   BVVis X0 Y0 X1 Y1
#   BVRes X0 Y0 X1 Y1
#
#   scripts/demo-places.sh WIDTH HEIGHT   the screen's size in pixels
#
# BVRes keeps its outer rectangle, frame included; BVLeder and BVVis keep
# the rectangle inside their frame, which the window manager draws around
# it: a title bar of up to TITLE pixels above and an edge of EDGE pixels on
# the other sides. The bottom BAR pixels are left to a task bar.
set -euo pipefail
SW=$1
SH=$2
TITLE=32
EDGE=4
BAR=40
GAP=8
# BVRes's first size, frame included.
RES_WIDTH=800
RES_HEIGHT=600
# The range control's least width beside it: its panel and the lane list's
# lane, relay, series and shot count columns, with the first shots.
LEDER_WIDTH=460
# The range control's height (outer) where the display goes under it: its
# panel whole, 440 pixels inside the frame.
LEDER_HEIGHT=476
# The display's least height (outer). Its ten faces stand above their
# labels and lists while its picture, below its tool bar of VIS_BAR pixels,
# is no more than 12/5 as wide as high; a wider one draws each face beside
# its list, over its label.
VIS_HEIGHT=240
VIS_BAR=36

BOTTOM=$((SH - BAR))

# A window inside its frame: the outer rectangle less the frame.
inner() {  # NAME X0 Y0 X1 Y1 (outer)
    echo "$1 $(($2 + EDGE)) $(($3 + TITLE)) $(($4 - EDGE)) $(($5 - EDGE))"
}
# The display at X0 Y0, at most X1 Y1, no wider than its faces allow.
display() {  # X0 Y0 X1 Y1 (outer)
    local widest=$((($4 - $2 - TITLE - EDGE - VIS_BAR) * 12 / 5 + 2 * EDGE))
    local right=$3
    [ $((right - $1)) -le "$widest" ] || right=$(($1 + widest))
    inner BVVis "$1" "$2" "$right" "$4"
}

if [ $((SW - RES_WIDTH - GAP)) -ge "$LEDER_WIDTH" ] && [ "$BOTTOM" -ge "$RES_HEIGHT" ]; then
    LEFT=$((SW - RES_WIDTH - GAP))
    RES_TOP=$((BOTTOM - RES_HEIGHT))
    if [ $((RES_TOP - GAP)) -ge "$VIS_HEIGHT" ]; then
        inner BVLeder 0 0 "$LEFT" "$BOTTOM"
        display $((LEFT + GAP)) 0 "$SW" $((RES_TOP - GAP))
    else
        # The left column holds both: the display under the range control,
        # no wider than its faces need.
        LEDER_BOTTOM=$LEDER_HEIGHT
        [ $((BOTTOM - GAP - LEDER_BOTTOM)) -ge "$VIS_HEIGHT" ] || LEDER_BOTTOM=$((BOTTOM - GAP - VIS_HEIGHT))
        inner BVLeder 0 0 "$LEFT" "$LEDER_BOTTOM"
        display 0 $((LEDER_BOTTOM + GAP)) "$LEFT" "$BOTTOM"
    fi
    echo "BVRes $((LEFT + GAP)) $RES_TOP $SW $BOTTOM"
else
    # The right half holds the display and, in the lower two thirds, BVRes.
    RIGHT=$((SW / 2))
    LEFT=$((SW - RIGHT - GAP))
    RES_TOP=$((BOTTOM - BOTTOM * 2 / 3))
    inner BVLeder 0 0 "$LEFT" "$BOTTOM"
    display $((LEFT + GAP)) 0 "$SW" $((RES_TOP - GAP))
    echo "BVRes $((LEFT + GAP)) $RES_TOP $SW $BOTTOM"
fi
