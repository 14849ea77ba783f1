#!/usr/bin/env bash
# Every way of moving the model tree's selection moves the page with it: End then Up, a typed
# letter, Home then Down, Page Up then Down each reach a graphic type, and a new Type Name on the
# page shown renames that type and no other. The saved model names the four new names, and none
# of the four old ones.
#   tree_keys_move_page.sh CVDESIGNER SAMPLES_DIR
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

# A click on a row of the tree, then keys there.
from_row() {
  click_at "$tree" 108 "$1"
  shift
  keys "$@"
  sleep 0.5
}
# The Type Name on the page shown given a new name.
rename_shown() {
  click_at "$tree" 540 110
  typed "$1"
  keys Return
  sleep 1
  [ -z "$(boxes)" ] || fail "the rename to $1 showed a box"
}

start
open_tree
# Graphic Types opened: Branch 89, Main 107, Station 125, Title 143, Valve 161, then the folders
# Behaviors and Environment, the last row.
tree_keys Down Down Down Right
from_row 107 End Up Up                          # Valve
rename_shown Vv
from_row 89 t                                   # Title
rename_shown Ww
# Branch 89, Main 107, Station 125, Vv 143 (opened), then Ww.
from_row 125 Home Down Down Down Down           # Branch
rename_shown Aa
from_row 125 Prior Down Down Down Down Down     # Main
rename_shown Mm
click_at "$tree" 577 556                        # Save
[ -z "$(boxes)" ] || fail "the save showed a box"
# The type names: lines of a name alone (an attribute field elsewhere is also called Title).
names() {
  text_of session/plant.mdl | tr -d '\r ' | grep -x -E "Aa|Mm|Vv|Ww|Branch|Main|Title|Valve" |
    sort -u | tr '\n' ' '
}
saved() { [ "$(names)" = "Aa Mm Vv Ww " ]; }
eventually saved || fail "the saved model names $(names)"
click_at "$tree" 650 556
await_gone "plant.ini"
tree=
quit
pass
