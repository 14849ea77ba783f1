#!/usr/bin/env bash
# A trace as a GIS user runs it on a virtual X server: the session opened from its toolbar
# button, the trace tool picked on the toolbar, a junction clicked on the map (xdotool), then
# "Generate Document From Mendrel Trace Results" clicked once the toolbar shows it enabled and
# the schematic named in its dialog: the traced pipes show in the schematic view beside the map.
# Closing the window ends the program.
#
#   map_trace_xvfb.sh MAPHOST MAKE_WATER_NETWORK PICTURE_PROBE SAMPLES_DIR
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
on_x_server xvfb-run xdotool xauth python3 -- "$@"
maphost=$1 make_network=$2 probe=$3 samples=$4
. "$(dirname "$0")/maphost_xvfb_lib.sh"

cp "$samples"/spatial/water.{ini,par,ctx,mdl} .
"$make_network" water.gpkg >/dev/null
"$maphost" water.gpkg --builder cgm --print-toolbar --print-features Junctions \
  --screenshot-on-signal shot.png >out.txt 2>err.txt &
pid=$!
await out.txt "close it to end"
wid=$(window_named "Map - water.gpkg") || fail "no map window"
click_button CvOpenSession
await out.txt "button CvCloseSession enabled"
trace_from_junction Traced
sleep 2
shoot traced.png
read -r width height < <("$probe" size traced.png)
# The pipes' line colour right of the window's middle (the left half left out): the links.
links=$("$probe" count traced.png a52a2a 0 0 $((width / 2)) "$height" | cut -d' ' -f1 || true)
[ "${links:-0}" -gt 50 ] || fail "no traced pipe in the schematic view (${links:-0} pixels)"
grep -q "Class Cv" err.txt && fail "a step reported a failure"
close_window "$wid"
await_end
echo "map host: traced from junction $oid picked on the map, its schematic generated"
echo passed >verdict
