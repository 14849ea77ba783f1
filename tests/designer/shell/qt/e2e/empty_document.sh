#!/usr/bin/env bash
# A document that can show nothing says why: with Station deleted, the document North's two
# mains have no nodes to be drawn between; Open Document Form shows a box naming why (a long
# text, a wide box), and the view draws no main.
#   empty_document.sh CVDESIGNER SAMPLES_DIR
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

start
open_tree
# Graphic Types opened: Branch, Main, Station (row 125).
tree_keys Down Down Down Right
right_click_at "$tree" 115 125
keys Down Return                                # Delete
question=$(boxes | head -1)
[ -n "$question" ] || fail "the delete asked nothing"
focus "$question"
keys Return                                     # Yes
sleep 1
[ -z "$(boxes)" ] || fail "a box stayed after the delete"
click_at "$tree" 650 556                        # Close
await_gone "plant.ini"
tree=
menu 2 1
dialog=$(await_window "Select document to open") || fail "Open Document Form showed no dialog"
focus "$dialog"
keys Return
await_gone "Select document to open"
sleep 1.5
notice=$(boxes | head -1)
[ -n "$notice" ] || fail "the document that shows nothing said nothing"
width=$(xdotool getwindowgeometry "$notice" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
say "the notice's box is $width px wide"
[ "$width" -gt 400 ] || fail "the notice does not say why nothing is shown"
focus "$notice"
keys Return
sleep 0.5
[ -z "$(boxes)" ] || fail "a second box followed the notice"
red=$(near "$main" 255 0 0)
say "mains: $red px"
[ "$red" -lt 50 ] || fail "mains drawn without their stations"
quit
pass
