#!/usr/bin/env bash
# A map whose symbology cannot all be read, on a virtual X server. The water network's
# GeoPackage is edited with sqlite3: a class break of the pipes' renderer whose bound is "NaN",
# the valves' renderer naming a field the valves lack, the junctions' renderer naming none, and
# the network group layer's visibility "yes". The map host says so in one message naming each
# layer and value, and draws every feature the intact map draws, those layers' features in the
# default look of their kind (read back from the screen). Then a map that is intact draws with
# no message and no feature in the default look.
#
#   map_symbology_xvfb.sh MAPHOST MAKE_WATER_NETWORK PICTURE_PROBE
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
on_x_server xvfb-run xdotool xauth sqlite3 python3 -- "$@"
maphost=$1 make_network=$2 probe=$3
. "$(dirname "$0")/maphost_xvfb_lib.sh"
# Starts the host on the map; leaves the features it draws in $drawn and the pixels of the
# default look on the map (the window's left part) in $plain.
run() {
  "$maphost" "$1" --print-state-on-signal --screenshot-on-signal shot.png >out.txt 2>err.txt &
  pid=$!
  await out.txt "printed on SIGUSR2"
  if [ "$2" = told ]; then
    box=$(window_named Map) || fail "no message about the symbology of $1"
    state
    message=$(grep "^message " state.txt | head -1)
    xdotool windowfocus --sync "$box"
    sleep 0.3
    xdotool key Return
  fi
  await out.txt "close it to end"
  wid=$(window_named "Map - $1") || fail "no map window"
  sleep 1
  state
  grep -q "^message " state.txt && fail "a message on $1: $(grep "^message " state.txt)"
  drawn=$(sed -n 's/^map features drawn \([0-9]*\)$/\1/p' state.txt)
  shoot "$1.png"
  read -r width height < <("$probe" size "$1.png")
  # The views' pane (the right part of the window) left out of the count.
  plain=$("$probe" count "$1.png" 404040 $((width * 55 / 100)) 0 "$width" "$height" | cut -d' ' -f1 || true)
  close_window "$wid"
  await_end
}

"$make_network" water.gpkg >/dev/null
cp water.gpkg odd.gpkg
layer() { sqlite3 odd.gpkg "SELECT l.$2 FROM sch_layer l JOIN sch_map m ON l.map_id = m.map_id WHERE m.name = 'Water network' AND l.name = '$1'"; }
pipes=$(layer Pipes renderer_id) valves=$(layer Valves renderer_id) junctions=$(layer Junctions renderer_id)
network=$(layer Network layer_id)
[ -n "$pipes" ] && [ -n "$valves" ] && [ -n "$junctions" ] && [ -n "$network" ] || fail "the map's layers are not as expected"
sqlite3 odd.gpkg "UPDATE sch_class_break SET upper = 'NaN' WHERE renderer_id = $pipes AND seq = (SELECT MIN(seq) FROM sch_class_break WHERE renderer_id = $pipes);
  UPDATE sch_renderer SET fields = 'nosuch' WHERE renderer_id = $valves;
  UPDATE sch_renderer SET fields = '' WHERE renderer_id = $junctions;
  UPDATE sch_layer SET visible = 'yes' WHERE layer_id = $network;"

run water.gpkg quiet
intact=$drawn intactPlain=$plain
[ "${intact:-0}" -gt 500 ] || fail "the intact map draws only ${intact:-0} features"
run odd.gpkg told
for part in 'layer "Network": its visibility "yes" is not a boolean' \
  'layer "Pipes": the upper bound of its class 1' 'is not a number' \
  'layer "Valves": its renderer names the field "nosuch", which "Valves" does not have' \
  'layer "Junctions": its renderer names no field' 'drawn in the default look'; do
  case $message in *"$part"*) ;; *) fail "the message does not say $part: $message" ;; esac
done
[ "$drawn" = "$intact" ] || fail "$drawn of the $intact features drawn"
[ "${plain:-0}" -gt $((intactPlain + 500)) ] ||
  fail "the layers are not drawn in the default look (${plain:-0} pixels of it, ${intactPlain:-0} on the intact map)"
echo "map host: the symbology not understood told, all $drawn features drawn (${plain} pixels in the default look, ${intactPlain} on the intact map)"
echo passed >verdict
