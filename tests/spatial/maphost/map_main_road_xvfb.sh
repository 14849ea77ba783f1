#!/usr/bin/env bash
# The main road on a virtual X server: the map host opens the water network with its schematic
# session and the CGM builder, selects the hydrants, traces from a junction, and clicks the two
# generate commands; each shows the new-document dialog, where a name is typed on the X
# keyboard (xdotool). Each generation writes the symbol files of the map's markers with their
# label ports and opens its schematic view, which the screenshots show beside the map. The traced
# network's schematic is then exported as shapefiles, the folder typed into the folder dialog.
#
#   map_main_road_xvfb.sh MAPHOST MAKE_WATER_NETWORK PICTURE_PROBE SAMPLES_DIR [PICTURE [FOLDER]]
#
# PICTURE_PROBE "-" leaves the pixels unprobed (scripts/make-map-picture); PICTURE receives the
# last screenshot; FOLDER (absolute) receives the shapefiles, by default a folder of the run's own.
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
on_x_server xvfb-run xdotool xauth -- "$@"
maphost=$1 make_network=$2 probe=$3 samples=$4 picture=${5:-} shapefiles=${6:-}
# The shared helpers' ending of the program with the script; the waits below are this test's.
. "$(dirname "$0")/maphost_xvfb_lib.sh"
# Already on a display (scripts/make-map-picture): a folder of its own all the same.
if [ -z "${VESK_XVFB_WORK:-}" ]; then
  VESK_XVFB_WORK=$(mktemp -d)
  trap 'end_program; rm -rf "$VESK_XVFB_WORK"' EXIT
fi
cd "$VESK_XVFB_WORK"
[ -n "$shapefiles" ] || shapefiles=$PWD/shapefiles
fail() { echo "FAILED: $*"; cat out.txt err.txt 2>/dev/null; kill "${pid:-0}" 2>/dev/null || true; exit 1; }
await() {
  for _ in $(seq 1200); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  fail "no \"$2\" in $1"
}
shoot() {
  local n; n=$(grep -c "screenshot shot.png: written" out.txt || true)
  kill -USR1 "$pid"
  for _ in $(seq 400); do
    [ "$(grep -c "screenshot shot.png: written" out.txt || true)" -gt "$n" ] && { cp shot.png "$1"; return 0; }
    sleep 0.1
  done
  fail "no screenshot"
}
# Types the name into the dialog that the command opened and presses Enter.
name_document() {
  await out.txt "clicking $1"
  local wid=""
  for _ in $(seq 400); do
    wid=$(xdotool search --name "^Document$" 2>/dev/null | tail -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no dialog after \"$1\""
  sleep 0.3
  xdotool windowfocus --sync "$wid"
  xdotool type --delay 20 "$2"
  xdotool key Return
  await out.txt "clicked $1"
}
# Types the folder into the folder dialog's field (the tree has the focus; Tab selects the
# proposed folder, which the typing replaces) and presses Enter.
name_folder() {
  await out.txt "clicking Export ShapeFile"
  local wid=""
  for _ in $(seq 400); do
    wid=$(xdotool search --name "^Shapefile Folder$" 2>/dev/null | tail -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no folder dialog after \"Export ShapeFile\""
  sleep 0.3
  xdotool windowfocus --sync "$wid"
  xdotool key Tab ctrl+a
  xdotool type --delay 10 "$1"
  xdotool key Return
  await out.txt "clicked Export ShapeFile"
}

cp "$samples"/spatial/water.{ini,par,ctx,mdl} .
"$make_network" water.gpkg >/dev/null
"$maphost" water.gpkg --open-session --builder cgm --select-layer Hydrants --trace-from Junctions \
  --click "Generate Document From Mendrel Selection Set" \
  --click "Generate Document From Mendrel Trace Results" --click "Export ShapeFile" \
  --click "Fit All Graphic Objects" \
  --screenshot-on-signal shot.png >out.txt 2>err.txt &
pid=$!
await out.txt "document builder cgm registered"
await out.txt "traced from Junctions"
view=fcfaf2 # what a schematic view shows of its background (the model's paper colour)
name_document "Generate Document From Mendrel Selection Set" "Hydrants"
sleep 0.5
shoot selection.png
if [ "$probe" != - ]; then
  "$probe" count selection.png "$view" >/dev/null && fail "no schematic view after the selection's document"
fi
name_document "Generate Document From Mendrel Trace Results" "Traced network"
name_folder "$shapefiles"
await out.txt "clicked Fit All Graphic Objects"
sleep 0.5
shoot main-road.png
# The traced network's pipes, in their line colour, inside the schematic views.
if [ "$probe" != - ]; then
  box() { sed -n 's/^[0-9]* in (\([0-9]*\), \([0-9]*\))-(\([0-9]*\), \([0-9]*\))$/\1 \2 \3 \4/p'; }
  # read fails on no line at all, which the checks below report.
  read -r vl vt vr vb < <("$probe" count main-road.png "$view" | box || true) || true
  read -r ll lt lr lb < <("$probe" count main-road.png a52a2a | box || true) || true
  [ -n "${ll:-}" ] || fail "no link drawn in the schematic view"
  [ -n "${vl:-}" ] && [ "$vl" -le "$ll" ] && [ "$lr" -le "$vr" ] && [ "$vt" -le "$lt" ] &&
    [ "$lb" -le "$vb" ] || fail "links drawn outside the schematic views"
  # The views sit in the pane beside the map, not over it.
  read -r width height < <("$probe" size main-road.png)
  [ "$vl" -gt $((width / 2)) ] || fail "the schematic view is not in the pane beside the map"
  # The valves' blue markers, counted right of the map only: the nodes are drawn, not dots.
  nodes=$("$probe" count main-road.png 0000ff 0 0 $((vl - 1)) "$height" | cut -d' ' -f1 || true)
  [ "${nodes:-0}" -gt 100 ] || fail "the schematic view shows no nodes (${nodes:-0} pixels)"
  # The junctions' and hydrants' markers are their map symbols' shapes, filled in their map
  # colours: squares, crosses and diamonds of about ten pixels each, where the marker font's
  # letters would leave a few anti-aliased strokes.
  for marker in "303030 junctions 2000" "c00000 hydrants 300"; do
    read -r colour what least <<<"$marker"
    n=$("$probe" count main-road.png "$colour" 0 0 $((vl - 1)) "$height" | cut -d' ' -f1 || true)
    [ "${n:-0}" -gt "$least" ] || fail "the $what' markers are not drawn as shapes (${n:-0} pixels)"
  done
fi
# Symbol files of the map's markers, each with its eight label ports once.
for f in Hydrants Valves_Gate Valves_Check Valves_DefaultValue Junctions_1; do
  [ -f "CGM/$f.CGM" ] || fail "no symbol file $f.CGM"
  [ "$(grep -c "'Label Port" "CGM/$f.CGM")" = 8 ] || fail "$f.CGM has not its eight label ports"
done
grep -q "Class Cv" err.txt && fail "a step reported a failure"
# The traced network's schematic as shapefiles, each with its index, attributes and code page.
ls "$shapefiles"/*.shp >/dev/null 2>&1 || fail "no shapefile in $shapefiles"
for f in "$shapefiles"/*.shp; do
  for part in dbf shx cpg; do [ -f "${f%.shp}.$part" ] || fail "$f has no .$part"; done
done
kill "$pid"
wait "$pid" 2>/dev/null || true
[ -z "$picture" ] || cp main-road.png "$picture"
echo "map host: documents generated from the selection and from the trace, the trace's exported"
echo passed >verdict
