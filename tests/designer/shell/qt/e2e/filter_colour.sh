#!/usr/bin/env bash
# A graphic type's fill colour changed in the model tree (Station's Effects tab, Fill Color typed
# as the engine's colour 2, green) is saved, and after a new start the document draws its
# stations in that colour.
#   filter_colour.sh CVDESIGNER SAMPLES_DIR
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

start
open_tree
# Workspace, Data Sources, Document Types, Graphic Types (opened), Branch, Main, Station.
tree_keys Down Down Down Right Down Down Down
click_at "$tree" 352 69                    # the Effects tab
click_at "$tree" 500 186                   # the Fill Color row
keys End BackSpace BackSpace BackSpace 2 Return
click_at "$tree" 577 556                   # Save
[ -z "$(boxes)" ] || fail "the save showed a box"
click_at "$tree" 650 556                   # Close
await_gone "plant.ini"
tree=
quit

start
open_document
green=$(near "$main" 0 255 0)
blue=$(near "$main" 0 0 255)
say "stations: green $green px, blue $blue px"
[ "$green" -gt 600 ] || fail "the stations are not drawn green after the new start"
[ "$blue" -lt 100 ] || fail "the stations are still blue"
quit
pass
