#!/usr/bin/env bash
# Where scripts/run.sh puts the demo's three windows on one screen, so that
# none covers another: the range control down the left, the display at the
# top right and the results program under it at its first size of 800 x 600
# (less on a screen too small for that beside the others). Prints a line per
# program, the window's rectangle as its profile keeps it:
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

# The right column holds BVRes at its first size, and never more than half
# the screen; the range control has the rest.
RIGHT=$((SW / 2 < 800 ? SW / 2 : 800))
LEFT=$((SW - RIGHT - GAP))
BOTTOM=$((SH - BAR))
# BVRes at the bottom of the column: 600 high, or two thirds of it.
RES_HEIGHT=$((BOTTOM * 2 / 3 < 600 ? BOTTOM * 2 / 3 : 600))
RES_TOP=$((BOTTOM - RES_HEIGHT))

# A window inside its frame: the outer rectangle less the frame.
inner() {  # NAME X0 Y0 X1 Y1 (outer)
    echo "$1 $(($2 + EDGE)) $(($3 + TITLE)) $(($4 - EDGE)) $(($5 - EDGE))"
}
inner BVLeder 0 0 "$LEFT" "$BOTTOM"
inner BVVis $((LEFT + GAP)) 0 "$SW" $((RES_TOP - GAP))
echo "BVRes $((LEFT + GAP)) $RES_TOP $SW $BOTTOM"
