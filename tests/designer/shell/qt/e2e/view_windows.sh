#!/usr/bin/env bash
# Views keep a usable size inside the document area: Document > New View places the new view
# where a cascade puts the next window, inside the area, and Document > Cascade Views (after the
# views were tiled side by side) gives both three quarters of the area again, one a step below
# the other. Measured on the screen: the views' white within the area's grey.
#   view_windows.sh CVDESIGNER SAMPLES_DIR
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

# The document area: the rows of the main window holding much of its grey.
area_box() { python3 "$here/../xshot.py" "$main" box 159 159 159 0 50; }
# The views' white in the area (as found before), as its left and top offsets and its width
# and height in thousandths of the area's.
al= at= ar= ab=
white_share() {
  local wl wt wr wb
  read -r wl wt wr wb <<<"$(python3 "$here/../xshot.py" "$main" box 255 255 255 0 50 \
    "$al" "$at" $((ar - al + 1)) $((ab - at + 1)))"
  [ -n "$wb" ] || { echo "0 0 0 0"; return; }
  echo "$((wl - al)) $((wt - at)) $(((wr - wl) * 1000 / (ar - al))) $(((wb - wt) * 1000 / (ab - at)))"
}
# Both views together: from the area's corner, three quarters of it and a step.
two_views() {
  local left top width height
  read -r left top width height <<<"$(white_share)"
  say "$1: white at +$left+$top, $width x $height thousandths of the area"
  [ "$left" -lt 10 ] && [ "$top" -lt 10 ] || fail "$1: the views leave the area's corner"
  [ "$width" -gt 760 ] && [ "$width" -lt 900 ] && [ "$height" -gt 760 ] && [ "$height" -lt 920 ] ||
    fail "$1: the views are not three quarters of the area a step apart"
}

start
open_document
read -r al at ar ab <<<"$(area_box)"
[ -n "$ab" ] || fail "no document area found"
say "the document area: $al $at $ar $ab"
menu 2 1                                        # Document > New View
sleep 2
[ -z "$(boxes)" ] || fail "New View showed a box"
two_views "a new view"
menu 2 6                                        # Document > Tile Views Vertically
sleep 1
read -r _ _ width _ <<<"$(white_share)"
say "tiled: $width thousandths wide"
[ "$width" -gt 950 ] || fail "tiling did not lay the views side by side"
menu 2 4                                        # Document > Cascade Views
sleep 1.5
two_views "cascaded"
quit
pass
