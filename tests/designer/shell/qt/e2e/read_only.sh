#!/usr/bin/env bash
# Saving into a session whose folder and files may not be written: one clear message, and the
# files as they were (checksums compared). The designer runs on and quits without saving.
#   read_only.sh CVDESIGNER SAMPLES_DIR
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

start
open_tree
tree_keys Down Down Down Right Down Down Down   # Station
click_at "$tree" 352 69                         # the Effects tab
click_at "$tree" 500 186                        # the Fill Color row
keys End BackSpace BackSpace BackSpace 2 Return
before=$(cd session && sha256sum plant.ini plant.mdl plant.ctx plant.par)
chmod -R a-w session
click_at "$tree" 577 556                        # Save
sleep 1.5
shown=$(boxes | wc -l)
say "boxes after the save: $shown"
[ "$shown" -eq 1 ] || fail "the failed save showed $shown boxes"
focus "$(boxes | head -1)"
keys Return
sleep 1.5
[ -z "$(boxes)" ] || fail "a second box followed the first"
after=$(cd session && sha256sum plant.ini plant.mdl plant.ctx plant.par)
[ "$before" = "$after" ] || fail "the session's files changed"
[ -z "$(find session -newer session/plant.db -name 'plant*' ! -name plant.log)" ] ||
  fail "the failed save left files behind"
chmod -R u+w session
alive || fail "the designer ended"
click_at "$tree" 650 556
await_gone "plant.ini"
tree=
quit
pass
