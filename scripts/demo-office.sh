#!/usr/bin/env bash
# Makes BVRes's working folder beside the demo range, as scripts/run.sh
# starts BVRes there: office/ with competition 1 "Demo" of organisation
# Private and its event 1 as the range shoots it (exchange prefix H1,
# targets 1-10, two series of ten), the exchange on for the competition and,
# in BVRes's profile in the demo's own configuration folder config/, for
# this computer. The range's exchange folder becomes the office's BV: the
# range control's result files go where BVRes's worker reads them.
#
#   scripts/demo-office.sh BUILD DEMO   BUILD: a build folder with bvtool;
#                                       DEMO: the range folder that
#                                       scripts/demo-folder.sh made
set -euo pipefail
BUILD=$1
DEMO=$2
BVTOOL=$BUILD/tools/bvtool/bvtool
OFFICE=$DEMO/office
PROFILE=$DEMO/config/Brevandi/BVRes.ini

rm -rf "$OFFICE" "$DEMO/config"
mkdir -p "$OFFICE" "$(dirname "$PROFILE")"
# One bvtool run makes it all, as scripts/demo-folder.sh makes the range: a
# command a line.
SETUP=$DEMO/office.bvtool
: >"$SETUP"
tool() { printf '%s' "$1" >>"$SETUP"; shift; printf " '%s'" "$@" >>"$SETUP"; echo >>"$SETUP"; }

# --- Competition 1 and its event, as the new-competition wizard makes them ---
# The worker reads the exchange every other pass (a pass a second), so that
# a shot shows within seconds once the worker has become the reader.
tool 'res comp' "$OFFICE" 1 --name 'Demo' --org 0 --exch-on 1 --interval 2
tool 'res create-event' "$OFFICE" --org 0 --kind 0 --exch 1
# The range's program 101: two series of ten, their sum the total.
tool 'res event' "$OFFICE" 1 --name 'Demo 2x10' --series 10,10 --targets 1-10 --prefix H1 --sub Total=1.2

# --- BVRes's profile: this computer takes part in the exchange, and the
# window opens on tab 2 "Resultat" at relay 1, target 1 of the event ---
ini() { tool 'ini set' "$PROFILE" Context "$1" "$2"; }
ini ExchangeOff 1
ini Tab 2
ini Event 1
ini Day 1
ini Relay 1
ini Target 1
ini TreeLevel 4

# --- The range sends its results into the office's exchange folder ---
tool 'cfg set' "$DEMO/BVLeder.bvc" 1 1 570 'office\BV'

"$BVTOOL" batch "$SETUP" >/dev/null
rm "$SETUP"
