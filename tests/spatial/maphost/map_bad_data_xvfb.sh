#!/usr/bin/env bash
# Bad map data on a virtual X server: a hydrant whose geometry is truncated, a junction at
# infinity and another hydrant at 1e308 (finite, far outside any usable extent) in the water
# network's GeoPackage. The map host tells all three in one message naming their layers and
# rows, draws the rest spread over the window (not shrunk to a dot), and stays up: a rubber band
# dragged over the whole map (xdotool) selects, and closing the window ends the program.
#
#   map_bad_data_xvfb.sh MAPHOST MAKE_WATER_NETWORK
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
on_x_server xvfb-run xdotool xauth ogrinfo python3 -- "$@"
maphost=$1 make_network=$2
. "$(dirname "$0")/maphost_xvfb_lib.sh"

"$make_network" water.gpkg >/dev/null
# A point's WKB cut after its x, and a point at +infinity.
ogrinfo water.gpkg -q -sql "UPDATE hydrants SET geom = X'475000010000000001010000000000000000002440' WHERE fid = (SELECT MIN(fid) FROM hydrants)" >/dev/null 2>&1 || true
ogrinfo water.gpkg -q -sql "UPDATE junctions SET geom = X'47500001000000000101000000000000000000F07F0000000000000000' WHERE fid = (SELECT MIN(fid) FROM junctions)" >/dev/null 2>&1 || true
far=$(ogrinfo water.gpkg -q -sql "SELECT MAX(fid) AS far FROM hydrants" 2>/dev/null | sed -n 's/.*far (Integer[0-9]*) = \([0-9]*\).*/\1/p')
ogrinfo water.gpkg -q -sql "UPDATE hydrants SET geom = X'475000010000000001010000000000000000000000A0C8EB85F3CCE17F' WHERE fid = $far" >/dev/null 2>&1 || true
"$maphost" water.gpkg --print-features Hydrants --print-state-on-signal >out.txt 2>err.txt &
pid=$!
box=$(window_named Map) || fail "no message about the unreadable features"
kill -USR2 "$pid"
await out.txt "^message "
message=$(grep "^message " out.txt | head -1)
for part in "3 feature(s)" 'layer "Hydrants"' 'layer "Junctions", feature' "outside finite coordinates" \
  "layer \"Hydrants\", feature $far: a point lies outside any usable extent"; do
  case $message in *"$part"*) ;; *) fail "the message does not say $part: $message" ;; esac
done
xdotool windowfocus --sync "$box"
sleep 0.3
xdotool key Return
await out.txt "close it to end"
kill -0 "$pid" 2>/dev/null || fail "the program ended on bad data"
wid=$(window_named "Map - water.gpkg") || fail "no map window"
grep -q "^feature Hydrants" out.txt || fail "the other hydrants are not drawn"
# Drawn across the window: the hydrants shown stand at many places, not in one corner.
places=$(sed -n 's/^feature Hydrants [0-9]* at pixel \([0-9]*\) \([0-9]*\)$/\1 \2/p' out.txt |
  awk '{ print int($1 / 20), int($2 / 20) }' | sort -u | wc -l)
[ "$places" -ge 5 ] || fail "the map is shrunk: its hydrants stand at $places places"
xdotool mousemove --window "$wid" 20 120 mousedown 1
xdotool mousemove --window "$wid" 400 400
xdotool mousemove --window "$wid" 700 700 mouseup 1
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program ended on a drag over the map"
close_window "$wid"
await_end
echo "map host: unreadable features told, the rest of the map open, the drag survived"
echo passed >verdict
