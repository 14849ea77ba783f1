#!/usr/bin/env bash
# A shapefile export whose node file cannot be written, on a virtual X server: every write to
# Junctions.dbf fails (EIO from the preloaded failing_disk.c, VESK_FAIL_WRITES_TO naming the
# file, the disk keeping its room) while a schematic generated from a rubber band is exported
# from the toolbar. The node writer stops with a message box titled "CreateFeatureNodes" that
# gives the failure's description; once it is answered the export goes on with the next
# graphic type, whose shapefile shapelib's dbfdump reads back whole.
#
#   map_writer_failure_xvfb.sh MAPHOST MAKE_WATER_NETWORK FAILING_DISK_LIBRARY SAMPLES_DIR
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
on_x_server xvfb-run xdotool xauth dbfdump python3 -- "$@"
maphost=$1 make_network=$2 failing_disk=$3 samples=$4
. "$(dirname "$0")/maphost_xvfb_lib.sh"

cp "$samples"/spatial/water.{ini,par,ctx,mdl} .
"$make_network" water.gpkg >/dev/null
# A sanitized program takes the library after its runtime.
VESK_FAIL_WRITES_TO=/Junctions.dbf LD_PRELOAD="$failing_disk" \
  ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  "$maphost" water.gpkg --builder cgm --print-toolbar --print-features Junctions \
  --print-state-on-signal >out.txt 2>err.txt &
pid=$!
await out.txt "close it to end"
wid=$(window_named "Map - water.gpkg") || fail "no map window"
click_button CvOpenSession
await out.txt "button CvCloseSession enabled"
select_junctions
click_button CvDocFromSel
name_document Quarter
click_button CvExportShapeFile
name_folder "$PWD/shapes"
box=$(window_named CreateFeatureNodes) || fail "no CreateFeatureNodes message box"
state
message=$(grep "^message " state.txt | head -1)
case $message in
  *Junctions*) ;;
  *) fail "the box does not give the failure: ${message:-no message}" ;;
esac
xdotool windowfocus --sync "$box"
sleep 0.3
xdotool key Return
# The export goes on with the next types.
for _ in $(seq 600); do [ -f shapes/Pipes.dbf ] && break; sleep 0.1; done
[ -f shapes/Pipes.dbf ] || fail "the export stopped with the node writer: $(ls shapes 2>/dev/null)"
sleep 1
dbfdump -m shapes/Pipes.dbf >pipes.txt 2>&1 || fail "dbfdump cannot read Pipes.dbf"
grep -q '^IDLINK: ' pipes.txt || fail "no pipe exported"
state
! grep -q "^message " state.txt || fail "another message: $(grep "^message " state.txt | head -1)"
close_window "$wid"
await_end
echo "map host: a node file that cannot be written stops its writer with a CreateFeatureNodes box; the export goes on"
echo passed >verdict
