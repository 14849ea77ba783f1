#!/usr/bin/env bash
# A graphic type renamed on its page moves to its sorted place in the model tree, still expanded
# and selected: Station, opened, becomes Aqueduct, which sorts above Branch. Saved, the model file
# read back names Aqueduct and no Station.
#   rename_type.sh CVDESIGNER SAMPLES_DIR
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

# The selection's blue in a tree row (rows 18 px apart, the first child of Graphic Types at 89).
selected_in_row() { near_in "$tree" 48 140 198 40 60 $(($1 - 6)) 170 12; }
# The yellow of a folder icon beside a row one level below the types.
folder_in_row() { near_in "$tree" 240 200 90 50 92 $(($1 - 6)) 16 12; }

start
open_tree
# Graphic Types opened: Branch, Main, Station (row 125), Title, Valve; Station selected, opened.
tree_keys Down Down Down Right Down Down Down Right
before=$(selected_in_row 125)
say "selection in Station's row before: $before"
[ "$before" -gt 300 ] || fail "Station is not selected"
click_at "$tree" 540 110                     # Type Name
keys End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
typed Aqueduct
keys Return
sleep 1
[ -z "$(boxes)" ] || fail "the rename showed a box"
top=$(selected_in_row 89)
old=$(selected_in_row 125)
folders=$(folder_in_row 107)
say "selection in the first row: $top, in Station's old row: $old; folder under it: $folders"
[ "$top" -gt 300 ] || fail "the renamed type is not selected at the top of Graphic Types"
[ "$old" -lt 50 ] || fail "the selection stayed in the old row"
[ "$folders" -gt 20 ] || fail "the renamed type lost its expansion"
click_at "$tree" 577 556                     # Save
[ -z "$(boxes)" ] || fail "the save showed a box"
renamed() { text_of session/plant.mdl | grep -q Aqueduct && ! text_of session/plant.mdl | grep -qw Station; }
eventually renamed || fail "the saved model does not name Aqueduct alone"
click_at "$tree" 650 556
await_gone "plant.ini"
tree=
quit
pass
