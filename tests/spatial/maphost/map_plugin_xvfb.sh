#!/usr/bin/env bash
# The schema plug-in in the map host on a virtual X server. First run: the water network with
# the plug-in's session, a trace from a junction and "Generate Document From Mendrel Trace
# Results", whose new-document dialog gets its type and name typed on the X keyboard (xdotool);
# the schema's view is laid out again ("Grid Layout") and saved into the schema database
# through the save dialog. Second run: the schema is opened through the plug-in's open dialog
# and shows the saved layout again; refreshed from its initial positions it shows another;
# the screenshots' pixels tell.
#
#   map_plugin_xvfb.sh MAPHOST MAKE_WATER_NETWORK MAKE_SCHEMA_DATABASE PICTURE_PROBE SAMPLES_DIR
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
on_x_server xvfb-run xdotool xauth -- "$@"
maphost=$1 make_network=$2 make_schema=$3 probe=$4 samples=$5
# The shared helpers' ending of the program with the script; the waits below are this test's.
. "$(dirname "$0")/maphost_xvfb_lib.sh"
cd "$VESK_XVFB_WORK"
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
# The dialog a command opened, focused.
dialog() {
  await out.txt "clicking $1"
  local wid=""
  for _ in $(seq 400); do
    wid=$(xdotool search --name "^$2\$" 2>/dev/null | tail -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no \"$2\" dialog after \"$1\""
  sleep 0.3
  xdotool windowfocus --sync "$wid"
  echo "$wid"
}
# Clicks the option (from 0, top first) of the choice dialog that a command opened and presses
# Enter.
pick() {
  xdotool mousemove --window "$2" 30 $((20 + 29 * $3)) click 1
  sleep 0.2
  xdotool key Return
  await out.txt "clicked $1"
}
# Waits for the nth line of a text in out.txt.
await_nth() {
  for _ in $(seq 1200); do
    [ "$(grep -c "$2" out.txt || true)" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "no $1 \"$2\" in out.txt"
}
red() { { "$probe" count "$1" ff0000 || true; } | sed 's/ .*//'; }

cp "$samples"/spatial/water.{par,ctx} "$samples"/spatial/plugin.mdl .
cp "$samples"/spatial/plugin.ini water.ini
"$make_network" water.gpkg >/dev/null
"$make_schema" schema.db
"$maphost" water.gpkg --open-session --builder plugin --trace-from Junctions \
  --click "Generate Document From Mendrel Trace Results" --click "Grid Layout" \
  --click "Fit All Graphic Objects" --click "Save Document" --click "Refresh Document" \
  --screenshot-on-signal shot.png >out.txt 2>err.txt &
pid=$!
await out.txt "document builder plugin registered"
await out.txt "traced from Junctions"
wid=$(dialog "Generate Document From Mendrel Trace Results" "New document")
xdotool type --delay 20 "Water network schema"
xdotool key Tab
xdotool type --delay 20 "Traced network"
xdotool key Return
await out.txt "clicked Generate Document From Mendrel Trace Results"
await out.txt "clicked Fit All Graphic Objects"
pick "Save Document" "$(dialog "Save Document" "Save document")" 0 # in the schematic database
# The screenshots of the layout are taken with the refresh dialog open in both runs, so that
# they differ only in what the schematic view shows.
wid=$(dialog "Refresh Document" "Refresh document")
shoot saved.png
xdotool key Escape
await out.txt "clicked Refresh Document"
kill "$pid"
wait "$pid" 2>/dev/null || true
cp out.txt out1.txt

"$maphost" water.gpkg --open-session --builder plugin --click "Open Document Form" \
  --click "Fit All Graphic Objects" --click "Refresh Document" --click "Fit All Graphic Objects" \
  --screenshot-on-signal shot.png >out.txt 2>err.txt &
pid=$!
wid=$(dialog "Open Document Form" "Open a document")
xdotool type --delay 20 "Water network schema"
sleep 0.3
# The first stored schema's row, below the list's header.
xdotool mousemove --window "$wid" 60 175 click --repeat 2 --delay 80 1
await out.txt "clicked Open Document Form"
wid=$(dialog "Refresh Document" "Refresh document")
shoot reopened.png
pick "Refresh Document" "$wid" 1 # from the initial positions
await_nth 2 "clicked Fit All Graphic Objects"
sleep 0.5
shoot initial.png
kill "$pid"
wait "$pid" 2>/dev/null || true

view=ffa500 # what a schematic view shows of its background
"$probe" count reopened.png "$view" >/dev/null && fail "no schematic view after opening the schema"
saved=$(red saved.png) initial=$(red initial.png) reopened=$(red reopened.png)
echo "red pixels: saved layout $saved, initial positions $initial, reopened $reopened"
[ "$saved" != "$initial" ] || fail "the refresh from the initial positions changed nothing"
diff=$((reopened > saved ? reopened - saved : saved - reopened))
[ $((diff * 50)) -le "$saved" ] || fail "the reopened schema does not show the saved layout"
grep -q "Error\|failed" err.txt && fail "a step reported a failure"
echo "map host: a schema generated from a trace, saved to its tables and reopened in its layout"
echo passed >verdict
