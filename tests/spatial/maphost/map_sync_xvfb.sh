#!/usr/bin/env bash
# The map host keeping map and schematic in step, on a virtual X server, every command reached
# through its toolbar button once the program shows it enabled (real X clicks, xdotool):
# - the map's selection (a rubber band) generates a schematic; Select in Schematic Views and,
#   after the map's selection is cleared, Select in Mendrel count the same selection on both
#   sides, drawn on the map; Select in Schematic Views for a junction outside the schematic
#   empties the schematic's selection;
# - a junction moved and a pipe deleted in the GeoPackage (ogrinfo -sql while the host runs):
#   Refresh Document gives the junction's row its new place and keeps the pipe's rows in state 0
#   (sqlite3 on the schematic's database), and the map no longer draws the pipe;
# - a junction and a pipe added: Refresh Map draws them, and Add Map Selection to Document adds
#   their rows; another two added to the map but not to its network are left out, and a message
#   names them and says they are not on the network;
# - the host is ended and started again: Open Document Form's dialog reopens the stored schematic;
# - a copy with its pipes stored as points is refused with a message naming the layer.
#
#   map_sync_xvfb.sh MAPHOST MAKE_WATER_NETWORK PICTURE_PROBE SAMPLES_DIR
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
on_x_server xvfb-run xdotool xauth sqlite3 ogrinfo ogr2ogr -- "$@"
maphost=$1 make_network=$2 probe=$3 samples=$4
# The shared helpers' ending of the program with the script; the waits below are this test's.
. "$(dirname "$0")/maphost_xvfb_lib.sh"
fail() {
  echo "FAILED: $*"
  [ -z "${VESK_KEEP_FAILURE:-}" ] || { kill -USR1 "${pid:-0}"; sleep 2; cp shot.png "$VESK_KEEP_FAILURE"; }
  grep -v "^button" out.txt 2>/dev/null | tail -20; tail -20 err.txt 2>/dev/null
  kill "${pid:-0}" 2>/dev/null || true
  exit 1
}
await() {
  for _ in $(seq 1200); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  fail "no \"$2\" in $1"
}
value() { sed -n "s/^$1 \([0-9]*\).*/\1/p" state.txt | tail -1; }
# Prints the state until the value satisfies the test ("-eq 1", "-gt 3"), for up to 80 seconds.
await_value() {
  for _ in $(seq 240); do
    state
    [ -n "$(value "$1")" ] && [ "$(value "$1")" $2 ] && return 0
    sleep 0.3
  done
  fail "$1 is ${3:-$(value "$1")}, not $2"
}
# Clicks a toolbar button once the program shows it enabled.
click() {
  local x y how
  for _ in $(seq 200); do
    state
    read -r x y how < <(sed -n "s/^button $1 at pixel \([0-9]*\) \([0-9]*\) \([a-z]*\)$/\1 \2 \3/p" state.txt) ||
      true
    [ "${how:-}" = enabled ] && break
    sleep 0.2
  done
  [ "${how:-}" = enabled ] || fail "the button \"$1\" is ${how:-missing}"
  xdotool mousemove --window "$wid" "$x" "$y" click 1
}
# Waits for a window of that title, focuses it and types the keys.
answer() {
  local w=""
  for _ in $(seq 400); do
    w=$(xdotool search --name "$1" 2>/dev/null | tail -1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  [ -n "$w" ] || fail "no window \"$1\""
  sleep 0.3
  xdotool windowfocus --sync "$w"
  shift
  "$@"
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
drag() {
  xdotool mousemove --window "$wid" "$1" "$2" mousedown 1
  sleep 0.2
  xdotool mousemove --window "$wid" $((($1 + $3) / 2)) $((($2 + $4) / 2))
  sleep 0.2
  xdotool mousemove --window "$wid" "$3" "$4"
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
}
start() {
  "$maphost" "$1" --builder cgm --print-features Junctions --print-state-on-signal \
    --screenshot-on-signal shot.png >out.txt 2>err.txt &
  pid=$!
  await out.txt "printed on SIGUSR2"
}
sql() { sqlite3 "$db" "$1"; }
# Waits until the query on the schematic's database answers the text, for up to 20 seconds.
await_sql() {
  for _ in $(seq 400); do [ "$(sql "$1" 2>/dev/null || true)" = "$2" ] && return 0; sleep 0.2; done
  fail "$3: $(sql "$4")"
}
gpkg() { sqlite3 water.gpkg "$1"; }

cp "$samples"/spatial/water.{ini,par,ctx,mdl} .
"$make_network" --junctions 64 water.gpkg >/dev/null
junctions=$(gpkg "SELECT class_id FROM sch_feature_class WHERE table_name = 'junctions'")
pipes=$(gpkg "SELECT class_id FROM sch_feature_class WHERE table_name = 'pipes'")

start water.gpkg
await out.txt "close it to end"
wid=$(xdotool search --sync --name "Map - water.gpkg" | head -1)
click "Open Schematic Session"
# A rubber band around a junction inside the map.
read -r centre x y < <(sed -n 's/^feature Junctions \([0-9]*\) at pixel \([0-9]*\) \([0-9]*\)$/\1 \2 \3/p' out.txt | sed -n 8p) || true
[ -n "${x:-}" ] || fail "no junction on the map"
drag $((x - 70)) $((y - 70)) $((x + 70)) $((y + 70))
state
selected=$(value "map selection")
[ "${selected:-0}" -gt 3 ] || fail "the rubber band selected ${selected:-nothing}"
click "Generate Document From Mendrel Selection Set"
answer "^Document$" xdotool type --delay 20 "Sync"
xdotool key Return
db=$(ls ./*.mdb 2>/dev/null | head -1)
await_value views "-eq 1"
[ -n "$db" ] || fail "no schematic database beside the session"
doc=$(sql "SELECT DOCID FROM CVIT_DOC WHERE DOCNAME = 'Sync'")

# Map to schematic, then back after the map's selection is cleared.
click "Select in Schematic Views"
await_value "schematic selection" "-ge $selected"
inSchematic=$(value "schematic selection")
xdotool mousemove --window "$wid" 6 70 click 1
await_value "map selection" "-eq 0"
click "Select in Mendrel"
await_value "map selection" "-eq $selected"
sleep 1
[ "$(sed -n 's/^map selection [0-9]* drawn \([0-9]*\)$/\1/p' state.txt)" -ge "$selected" ] ||
  fail "the map does not draw the selection it was given"
shoot selected.png
[ "$("$probe" count selected.png 00ffff | cut -d' ' -f1 || true)" -gt 100 ] || fail "no selection colour on the map"
[ "$(value "schematic selection")" = "$inSchematic" ] || fail "the schematic's selection changed"
echo "selection: $selected features -> $inSchematic graphics -> $selected features"

# The junction farthest from the band, which no graphic stands for: Select in Schematic Views
# empties the schematic's selection rather than keep the one before.
read -r fx fy < <(sed -n 's/^feature Junctions [0-9]* at pixel \([0-9]*\) \([0-9]*\)$/\1 \2/p' out.txt |
  awk -v x="$x" -v y="$y" '{ d = ($1 - x) ^ 2 + ($2 - y) ^ 2; if (d > best) { best = d; p = $1 " " $2 } }
    END { print p }') || true
[ -n "${fy:-}" ] || fail "no junction away from the band"
drag $((fx - 6)) $((fy - 6)) $((fx + 6)) $((fy + 6))
await_value "map selection" "-ge 1"
click "Select in Schematic Views"
await_value "schematic selection" "-eq 0"
xdotool mousemove --window "$wid" 6 70 click 1
await_value "map selection" "-eq 0"
echo "a feature outside the schematic: its selection emptied"

# A junction of the schematic moved onto another's place, a pipe of it deleted.
moved=$(sql "SELECT OID FROM CVIT_NODE WHERE DOCID = $doc AND CLASSID = $junctions AND OID <> $centre LIMIT 1")
read -r to tox toy < <(gpkg "SELECT feature_oid, x, y FROM sch_net_element WHERE class_id = $junctions AND feature_oid <> $moved LIMIT 1" | tr '|' ' ')
gone=$(sql "SELECT OID FROM CVIT_LINK WHERE DOCID = $doc AND CLASSID = $pipes LIMIT 1")
[ -n "$moved" ] && [ -n "$gone" ] || fail "the schematic holds no junction or no pipe"
ogrinfo -q water.gpkg -sql "UPDATE junctions SET geom = (SELECT geom FROM junctions WHERE fid = $to) WHERE fid = $moved" >/dev/null
ogrinfo -q water.gpkg -sql "DELETE FROM pipes WHERE fid = $gone" >/dev/null
state
drawn=$(value "map features drawn")
click "Refresh Document"
for _ in $(seq 240); do state; grep -q "^message Update document from dataset" state.txt && break; sleep 0.3; done
grep -q "^message Update document from dataset water ?" state.txt || fail "Refresh Document asked nothing"
answer "^CvSpatialDocument$" xdotool key Return
await_value "map features drawn" "-lt $drawn"
await_sql "SELECT COUNT(*) FROM CVIT_NODE WHERE DOCID = $doc AND CLASSID = $junctions AND OID = $moved AND STATE = 1 AND abs(X - $tox) < 1e-6 AND abs(Y - $toy) < 1e-6" 1 \
  "the moved junction's row is not at $tox $toy" \
  "SELECT X, Y, STATE FROM CVIT_NODE WHERE DOCID = $doc AND OID = $moved AND CLASSID = $junctions"
await_sql "SELECT group_concat(DISTINCT STATE) FROM CVIT_LINK WHERE DOCID = $doc AND CLASSID = $pipes AND OID = $gone" 0 \
  "the deleted pipe's rows are not kept in state 0" \
  "SELECT STATE FROM CVIT_LINK WHERE DOCID = $doc AND CLASSID = $pipes AND OID = $gone"
[ "$(sql "SELECT COUNT(*) FROM CVIT_NODE WHERE DOCID = $doc AND STATE <> 1")" = 0 ] || fail "a junction's row left behind"

# A junction and a pipe added beside the band's junction: read by Refresh Map, added by Add Map
# Selection to Document.
eid=$(gpkg "SELECT eid FROM sch_net_element WHERE class_id = $junctions AND feature_oid = $centre")
ogrinfo -q water.gpkg -sql "INSERT INTO junctions (geom, subtype) SELECT geom, 1 FROM junctions WHERE fid = $centre" >/dev/null
newJunction=$(gpkg "SELECT max(fid) FROM junctions")
edge=$(gpkg "SELECT eid FROM sch_net_edge WHERE from_eid = $eid OR to_eid = $eid LIMIT 1")
template=$(gpkg "SELECT feature_oid FROM sch_net_element WHERE eid = $edge")
ogrinfo -q water.gpkg -sql "INSERT INTO pipes (geom, diameter) SELECT geom, 150 FROM pipes WHERE fid = $template" >/dev/null
newPipe=$(gpkg "SELECT max(fid) FROM pipes")
next=$(gpkg "SELECT max(eid) + 1 FROM sch_net_element")
ogrinfo -q water.gpkg -sql "INSERT INTO sch_net_element (network_id, eid, element_type, class_id, feature_oid, sub_id, x, y) SELECT network_id, $next, 1, $junctions, $newJunction, 0, x, y FROM sch_net_element WHERE eid = $eid" >/dev/null
ogrinfo -q water.gpkg -sql "INSERT INTO sch_net_element (network_id, eid, element_type, class_id, feature_oid, sub_id) SELECT network_id, $((next + 1)), 2, $pipes, $newPipe, 0 FROM sch_net_element WHERE eid = $eid" >/dev/null
ogrinfo -q water.gpkg -sql "INSERT INTO sch_net_edge (network_id, eid, from_eid, to_eid) SELECT network_id, $((next + 1)), $eid, $next FROM sch_net_element WHERE eid = $eid" >/dev/null
click "Refresh Map"
await_value "map features drawn" "-ge $drawn"
# Where the band's junction is now that the map zoomed to the selection.
read -r x y < <(sed -n "s/^feature Junctions $centre at pixel \([0-9]*\) \([0-9]*\)$/\1 \2/p" state.txt) || true
[ -n "${x:-}" ] || fail "junction $centre is out of the map's view"
drag $((x - 12)) $((y - 12)) $((x + 12)) $((y + 12))
click "Add Map Selection to Document"
await_sql "SELECT COUNT(*) FROM CVIT_NODE WHERE DOCID = $doc AND CLASSID = $junctions AND OID = $newJunction AND STATE = 1" 1 \
  "the added junction has no row" "SELECT COUNT(*) FROM CVIT_NODE WHERE DOCID = $doc"
await_sql "SELECT COUNT(*) FROM CVIT_LINK WHERE DOCID = $doc AND CLASSID = $pipes AND OID = $newPipe AND STATE = 1" 1 \
  "the added pipe has no row" "SELECT COUNT(*) FROM CVIT_LINK WHERE DOCID = $doc"

# A junction and a pipe added to the map but not to the stored network: Add Map Selection to
# Document leaves them out and says which, and why.
ogrinfo -q water.gpkg -sql "INSERT INTO junctions (geom, subtype) SELECT geom, 1 FROM junctions WHERE fid = $centre" >/dev/null
offJunction=$(gpkg "SELECT max(fid) FROM junctions")
ogrinfo -q water.gpkg -sql "INSERT INTO pipes (geom, diameter) SELECT geom, 150 FROM pipes WHERE fid = $template" >/dev/null
offPipe=$(gpkg "SELECT max(fid) FROM pipes")
nodes=$(sql "SELECT COUNT(*) FROM CVIT_NODE WHERE DOCID = $doc")
state
shown=$(value "map features drawn")
click "Refresh Map"
await_value "map features drawn" "-gt $shown"
read -r x y < <(sed -n "s/^feature Junctions $centre at pixel \([0-9]*\) \([0-9]*\)$/\1 \2/p" state.txt) || true
[ -n "${x:-}" ] || fail "junction $centre is out of the map's view"
drag $((x - 12)) $((y - 12)) $((x + 12)) $((y + 12))
click "Add Map Selection to Document"
for _ in $(seq 240); do state; grep -q "^message " state.txt && break; sleep 0.3; done
message=$(grep "^message " state.txt | head -1)
for part in "are not added to the document" "feature $offJunction of \"" "feature $offPipe of \"" \
  "is not on the network"; do
  case $message in *"$part"*) ;; *) fail "the message does not say $part: ${message:-no message}" ;; esac
done
answer "^CvSpatialDocument$" xdotool key Return
[ "$(sql "SELECT COUNT(*) FROM CVIT_NODE WHERE DOCID = $doc")" = "$nodes" ] || fail "a row was added for a feature off the network"
kill "$pid"
wait "$pid" 2>/dev/null || true

# Started again: the stored schematic reopens from its form.
start water.gpkg
await out.txt "close it to end"
wid=$(xdotool search --sync --name "Map - water.gpkg" | head -1)
click "Open Schematic Session"
click "Open Document Form"
answer "^Select document to open$" xdotool key ctrl+a
xdotool type --delay 20 "DOCUMENT_TYPE_CGM"
xdotool key Tab ctrl+a
xdotool type --delay 20 "Sync"
xdotool key Return
await_value views "-eq 1"
kill "$pid"
wait "$pid" 2>/dev/null || true

# Pipes stored as points: refused, the message names the layer.
cp water.gpkg points.gpkg
ogr2ogr -q -update -overwrite -nlt POINT -nln pipes points.gpkg water.gpkg pipes 2>/dev/null
start points.gpkg
for _ in $(seq 400); do state; grep -q "^message" state.txt && break; sleep 0.2; done
grep -q '^message .*layer "pipes" holds points' state.txt || fail "no message naming the pipes: $(grep "^message" state.txt || true)"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo passed >verdict
