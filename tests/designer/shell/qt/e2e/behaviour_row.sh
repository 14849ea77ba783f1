#!/usr/bin/env bash
# A behaviour made in the model tree, its command picked from the Command row's drop-down list
# (taken at once, without Return), is saved; after a new start its page shows the command.
#   behaviour_row.sh CVDESIGNER SAMPLES_DIR
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

start
open_tree
add_station_behaviour
# The picked command shows in its row, the editor closed: dark text in the cell.
ink=$(shades "$tree" 425 141 150 14)
say "command row shades after the pick: $ink"
[ "$ink" -gt 6 ] || fail "the picked command does not show in its row"
click_at "$tree" 577 556                   # Save
[ -z "$(boxes)" ] || fail "the save showed a box"
# Read back by another reader: the model file holds the behaviour with its command.
saved_behaviour() {
  text_of session/plant.mdl | tr -d '\r' |
    awk '/^BEHAVIOR/{b=1; t=""} b{t=t $0 "\n"} /^}/{if (b && t ~ /LeftDblClick/ && t ~ /Station/ && t ~ /CVGCommandCenterObject/) found=1; b=0} END{exit !found}'
}
eventually saved_behaviour || fail "the saved model has no LeftDblClick-Station with its command"
click_at "$tree" 650 556                   # Close
await_gone "plant.ini"
tree=
quit

start
open_tree
# Behaviors, Graphic Types Behaviors (opened): LeftClick-Valve, LeftDblClick-Station.
tree_keys Down Down Down Down Right Down Right Down Down
again=$(shades "$tree" 425 141 150 14)
say "command row shades after the new start: $again"
[ "$again" -gt 6 ] || fail "the behaviour's page shows no command after the new start"
click_at "$tree" 650 556
await_gone "plant.ini"
tree=
quit
pass
