#!/usr/bin/env bash
# A refresh over a damaged feature, on a virtual X server. A trace from a junction picked on
# the map generates a schematic; then, in the GeoPackage (ogrinfo -sql while the host runs), one
# of its junctions gets a polygon for a shape (a feature that can no longer be read), another
# junction is moved and a pipe deleted. "Refresh Document", answered Yes, refreshes every other
# row: the moved junction's row stands at its new place, the deleted pipe's rows are kept in
# state 0, and the damaged junction's row is kept too, marked as not found (state 0), where the
# next refresh after a repair brings it back. No message says the map cannot be read, and the
# schematic still draws its pipes.
#
#   map_damaged_feature_xvfb.sh MAPHOST MAKE_WATER_NETWORK PICTURE_PROBE SAMPLES_DIR
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
on_x_server xvfb-run xdotool xauth sqlite3 ogrinfo python3 -- "$@"
maphost=$1 make_network=$2 probe=$3 samples=$4
. "$(dirname "$0")/maphost_xvfb_lib.sh"
sql() { sqlite3 "$db" "$1"; }
gpkg() { sqlite3 water.gpkg "$1"; }
# Waits until the query on the schematic's database answers the text, for up to 40 seconds.
await_sql() {
  for _ in $(seq 200); do [ "$(sql "$1" 2>/dev/null || true)" = "$2" ] && return 0; sleep 0.2; done
  fail "$3: $(sql "$4")"
}

cp "$samples"/spatial/water.{ini,par,ctx,mdl} .
"$make_network" --junctions 64 water.gpkg >/dev/null
junctions=$(gpkg "SELECT class_id FROM sch_feature_class WHERE table_name = 'junctions'")
pipes=$(gpkg "SELECT class_id FROM sch_feature_class WHERE table_name = 'pipes'")
"$maphost" water.gpkg --builder cgm --print-toolbar --print-features Junctions \
  --print-state-on-signal --screenshot-on-signal shot.png >out.txt 2>err.txt &
pid=$!
await out.txt "close it to end"
wid=$(window_named "Map - water.gpkg") || fail "no map window"
click_button CvOpenSession
await out.txt "button CvCloseSession enabled"
trace_from_junction Damaged
for _ in $(seq 60); do
  before=$(links_drawn before.png)
  [ "${before:-0}" -gt 50 ] && break
  sleep 0.5
done
[ "${before:-0}" -gt 50 ] || fail "no traced pipe in the schematic view (${before:-0} pixels)"
db=$(ls ./*.mdb 2>/dev/null | head -1)
[ -n "$db" ] || fail "no schematic database beside the session"
doc=$(sql "SELECT DOCID FROM CVIT_DOC WHERE DOCNAME = 'Damaged'")
nodes=$(sql "SELECT COUNT(*) FROM CVIT_NODE WHERE DOCID = $doc")
[ "$nodes" -gt 10 ] || fail "the trace gave only $nodes node rows"

# Of the document's junctions, not the first of the table: one damaged, one moved onto the
# place of a third.
first=$(gpkg "SELECT MIN(fid) FROM junctions")
read -r damaged moved < <(sql "SELECT OID FROM CVIT_NODE WHERE DOCID = $doc AND CLASSID = $junctions AND OID > $first ORDER BY OID LIMIT 2" | tr '\n' ' ') || true
read -r to tox toy < <(gpkg "SELECT feature_oid, x, y FROM sch_net_element WHERE class_id = $junctions AND feature_oid NOT IN ($damaged, $moved) LIMIT 1" | tr '|' ' ')
gone=$(sql "SELECT OID FROM CVIT_LINK WHERE DOCID = $doc AND CLASSID = $pipes LIMIT 1")
[ -n "${damaged:-}" ] && [ -n "${moved:-}" ] && [ -n "${to:-}" ] && [ -n "$gone" ] || fail "the schematic holds too few junctions or no pipe"
# A GeoPackage polygon (header "GP", version 0, little-endian, no envelope, no reference system),
# a square around the origin.
polygon=$(python3 -c '
import struct
ring = [(0, 0), (10, 0), (10, 10), (0, 0)]
wkb = struct.pack("<BII", 1, 3, 1) + struct.pack("<I", len(ring)) + b"".join(struct.pack("<dd", x, y) for x, y in ring)
print((b"GP\x00\x01" + struct.pack("<i", 0) + wkb).hex())')
ogrinfo -q water.gpkg -sql "UPDATE junctions SET geom = X'$polygon' WHERE fid = $damaged" >/dev/null
ogrinfo -q water.gpkg -sql "UPDATE junctions SET geom = (SELECT geom FROM junctions WHERE fid = $to) WHERE fid = $moved" >/dev/null
ogrinfo -q water.gpkg -sql "DELETE FROM pipes WHERE fid = $gone" >/dev/null
[ "$(gpkg "SELECT hex(substr(geom, 10, 4)) FROM junctions WHERE fid = $damaged")" = 03000000 ] ||
  fail "the junction's shape is not a polygon"

click_button CvReloadDocument
for _ in $(seq 400); do
  state
  grep -q "^message " state.txt && break
  sleep 0.1
done
grep -q "^message Update document from dataset water ?" state.txt ||
  fail "Refresh Document asked nothing: $(grep "^message" state.txt)"
box=$(window_named CvSpatialDocument) || fail "no question box"
xdotool windowfocus --sync "$box"
sleep 0.3
xdotool key Return
# The steps that read the damaged junction (a row writer, the symbology's values as the
# document is read again) say so, each in a box answered OK; any other message fails.
answer_damaged() {
  local box message quiet=0
  for _ in $(seq 300); do
    box=$(xdotool search --name "^CvSpatialDocument\$" 2>/dev/null | tail -1 || true)
    if [ -z "$box" ]; then
      quiet=$((quiet + 1))
      [ "$quiet" -ge 15 ] && return 0
      sleep 0.2
      continue
    fi
    quiet=0
    state
    message=$(grep "^message " state.txt | head -1)
    case $message in
      *"table \"junctions\", row $damaged: the shape is neither a point nor a line"*) told=$((told + 1)) ;;
      "") ;;
      *) fail "an unexpected message: $message" ;;
    esac
    xdotool windowfocus --sync "$box" 2>/dev/null && sleep 0.2 && xdotool key Return
    sleep 0.2
  done
  fail "the boxes do not end"
}
told=0
answer_damaged
await_sql "SELECT COUNT(*) FROM CVIT_NODE WHERE DOCID = $doc AND CLASSID = $junctions AND OID = $moved AND STATE = 1 AND abs(X - $tox) < 1e-6 AND abs(Y - $toy) < 1e-6" 1 \
  "the moved junction's row is not at $tox $toy" \
  "SELECT X, Y, STATE FROM CVIT_NODE WHERE DOCID = $doc AND CLASSID = $junctions AND OID = $moved"
await_sql "SELECT COUNT(*) FROM CVIT_NODE WHERE DOCID = $doc AND CLASSID = $junctions AND OID = $damaged AND STATE = 0" 1 \
  "the damaged junction's row is not kept as not found" \
  "SELECT STATE FROM CVIT_NODE WHERE DOCID = $doc AND CLASSID = $junctions AND OID = $damaged"
await_sql "SELECT group_concat(DISTINCT STATE) FROM CVIT_LINK WHERE DOCID = $doc AND CLASSID = $pipes AND OID = $gone" 0 \
  "the deleted pipe's rows are not kept in state 0" \
  "SELECT STATE FROM CVIT_LINK WHERE DOCID = $doc AND CLASSID = $pipes AND OID = $gone"
[ "$(sql "SELECT COUNT(*) FROM CVIT_NODE WHERE DOCID = $doc AND STATE = 1 AND NOT (CLASSID = $junctions AND OID = $damaged) AND NODEID > $nodes")" = $((nodes - 1)) ] ||
  fail "not every other junction's row was written again: $(sql "SELECT STATE, COUNT(*) FROM CVIT_NODE WHERE DOCID = $doc GROUP BY STATE")"
[ "$(sql "SELECT COUNT(*) FROM CVIT_NODE WHERE DOCID = $doc AND STATE = 3") $(sql "SELECT COUNT(*) FROM CVIT_LINK WHERE DOCID = $doc AND STATE = 3")" = "0 0" ] ||
  fail "rows of the refresh left in its own state"
sleep 1
state
grep -q "^status The map cannot be read" state.txt && fail "the refresh was refused: $(grep "^status" state.txt)"
grep -q "^message " state.txt && fail "a message after the refresh: $(grep "^message" state.txt)"
grep -q "Class CvSchematicCGM::RefreshDocument" out.txt err.txt && fail "the refresh failed as a whole"
after=$(links_drawn after.png)
[ "${after:-0}" -gt 50 ] || fail "the schematic lost its pipes (${after:-0} pixels, were $before)"

# Repaired, the junction's row comes back.
ogrinfo -q water.gpkg -sql "UPDATE junctions SET geom = (SELECT geom FROM junctions WHERE fid = $to) WHERE fid = $damaged" >/dev/null
click_button CvReloadDocument
box=$(window_named CvSpatialDocument) || fail "no question box"
xdotool windowfocus --sync "$box"
sleep 0.3
xdotool key Return
await_sql "SELECT group_concat(STATE) FROM CVIT_NODE WHERE DOCID = $doc AND CLASSID = $junctions AND OID = $damaged" 1 \
  "the repaired junction's row did not come back" \
  "SELECT STATE FROM CVIT_NODE WHERE DOCID = $doc AND CLASSID = $junctions AND OID = $damaged"
close_window "$wid"
await_end
echo "map host: a refresh over a damaged junction refreshed the other $((nodes - 1)) junctions and kept its row"
echo passed >verdict
