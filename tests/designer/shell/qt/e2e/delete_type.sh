#!/usr/bin/env bash
# Deleting a type that a document type uses: the question names the document type, Yes takes
# the type with everything that went with it (its stations leave the open view, its behaviour's
# node leaves the tree), and clicks on the tree where that behaviour stood end nothing: no box,
# the designer runs on. The saved files hold nothing of the type.
#   delete_type.sh CVDESIGNER SAMPLES_DIR
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

start
open_document
[ "$(near "$main" 0 0 255)" -gt 600 ] || fail "no stations drawn"
open_tree
add_station_behaviour
# Graphic Types opened: Branch, Main, Station (row 7).
tree_keys Down Down Down Right
right_click_at "$tree" 115 125
keys Down Return                            # Delete
question=$(boxes | head -1)
[ -n "$question" ] || fail "the delete asked nothing"
width=$(xdotool getwindowgeometry "$question" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
say "the question's box is $width px wide"
# "Do you confirm?" alone makes a narrow box; naming the document type makes it wide.
[ "$width" -gt 350 ] || fail "the question does not say which document types use the type"
focus "$question"
keys Return                                 # Yes
sleep 1
[ -z "$(boxes)" ] || fail "a box stayed after the delete"
# Where the behaviour's node stood (before and after the type's row went), clicked.
for y in 233 215; do
  click_at "$tree" 130 "$y"
  sleep 0.5
  alive || fail "the designer ended on a click where the behaviour stood"
  [ -z "$(boxes)" ] || fail "a click where the behaviour stood showed a box"
done
[ "$(near "$main" 0 0 255)" -lt 100 ] || fail "the deleted type's stations stay in the view"
click_at "$tree" 577 556                    # Save
[ -z "$(boxes)" ] || fail "the save showed a box"
station_gone() { ! text_of session/plant.mdl | grep -q Station && ! grep -q Station session/plant.ctx; }
eventually station_gone || fail "the saved model or context still names Station"
click_at "$tree" 650 556
await_gone "plant.ini"
tree=
quit
pass
