#!/usr/bin/env bash
# A grid row's editor opens with its value selected and takes the usual editing keys: Station's
# Fill Color given 4 by Ctrl+A and a typed 4, its Line Color 2 by Shift+Home and a typed 2, its
# Line Width 3 by typing at once. Saved, the context file holds the three; the document then
# draws the stations yellow (colour 4), none in the old blue.
#   grid_editor_keys.sh CVDESIGNER SAMPLES_DIR
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

start
open_tree
tree_keys Down Down Down Right Down Down Down   # Station
click_at "$tree" 352 69                         # the Effects tab
click_at "$tree" 500 186                        # Fill Color: 3, selected
keys ctrl+a
typed 4
keys Return
click_at "$tree" 500 110                        # Line Color
keys End shift+Home
typed 2
keys Return
click_at "$tree" 500 148                        # Line Width
typed 3
keys Return
[ -z "$(boxes)" ] || fail "an edit showed a box"
click_at "$tree" 577 556                        # Save
[ -z "$(boxes)" ] || fail "the save showed a box"
# The Station group of the saved context file, its effects as name value lines.
station_effects() {
  python3 -c 'import re, sys
data = open(sys.argv[1], "rb").read()
text = data.decode("utf-16") if data[:2] in (b"\xff\xfe", b"\xfe\xff") else data.decode("utf-8", "replace")
for group in text.split("BEGIN_GROUP")[1:]:
    if re.search(r"FObjectName\s+\"Station\"", group):
        for name in ("FFillColor", "FLineColor", "FLineWidth"):
            found = re.search(name + r"\s+([0-9.]+)", group.split("END_GROUP")[0])
            print(name, float(found.group(1)) if found else None)' session/plant.ctx
}
saved() {
  [ "$(station_effects | tr '\n' ' ')" = "FFillColor 4.0 FLineColor 2.0 FLineWidth 3.0 " ]
}
eventually saved || fail "the saved Station effects are $(station_effects | tr '\n' ' ')"
click_at "$tree" 650 556
await_gone "plant.ini"
tree=
open_document
yellow=$(near "$main" 255 255 0)
blue=$(near "$main" 0 0 255)
say "stations: $yellow px yellow, $blue px blue"
[ "$yellow" -gt 600 ] || fail "the stations are not drawn yellow"
[ "$blue" -lt 50 ] || fail "stations still drawn blue"
quit
pass
