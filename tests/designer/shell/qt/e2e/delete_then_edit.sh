#!/usr/bin/env bash
# After a delete in the model tree the page follows the selection: Title deleted, a click on
# Main shows Main's page, and a new Type Name there renames Main (to Zed), not the type the tree
# selected after the delete. Then Valve deleted (its sub-type Gate moves up), a click on Station
# and a rename there renames Station (to Aqueduct). The saved model file names Zed and Aqueduct, and none of Main, Station
# and Valve.
#   delete_then_edit.sh CVDESIGNER SAMPLES_DIR
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

# Deletes the graphic type on that row of the tree with its menu's Delete, answering Yes.
delete_row() {
  right_click_at "$tree" 115 "$1"
  keys Down Return
  local question
  question=$(boxes | head -1)
  [ -n "$question" ] || fail "the delete asked nothing"
  focus "$question"
  keys Return
  sleep 1
  [ -z "$(boxes)" ] || fail "a box stayed after the delete"
}
# A click on the row of the tree, then the Type Name on its page given a new name.
rename_row() {
  click_at "$tree" 108 "$1"
  sleep 0.5
  click_at "$tree" 540 110                      # Type Name, its value selected
  typed "$2"
  keys Return
  sleep 1
  [ -z "$(boxes)" ] || fail "the rename to $2 showed a box"
}

start
open_tree
# Graphic Types opened: Branch 89, Main 107, Station 125, Title 143, Valve 161.
tree_keys Down Down Down Right
delete_row 143                                  # Title
rename_row 107 Zed                              # Main
# Branch 89, Station 107, Valve 125, Zed 143.
delete_row 125                                  # Valve
# Its sub-type Gate takes its place among the types: Branch, Gate, Station 125, Zed.
rename_row 125 Aqueduct                         # Station
click_at "$tree" 577 556                        # Save
[ -z "$(boxes)" ] || fail "the save showed a box"
names() { text_of session/plant.mdl | grep -o -w -E "Zed|Aqueduct|Gate|Main|Station|Valve" | sort -u | tr '\n' ' '; }
saved() { [ "$(names)" = "Aqueduct Gate Zed " ]; }
eventually saved || fail "the saved model names $(names)"
click_at "$tree" 650 556
await_gone "plant.ini"
tree=
quit
pass
