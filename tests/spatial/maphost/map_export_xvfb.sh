#!/usr/bin/env bash
# Shapefile export as a GIS user reaches it on a virtual X server: the session opened from its
# toolbar button, pipes and junctions selected by a rubber band dragged on the map (xdotool), a
# schematic generated from the selection and named in its dialog, then "Export ShapeFile"
# clicked once the toolbar shows it enabled and its folder typed into the folder dialog.
# shapelib's shpdump and dbfdump read the shapefiles back: a row per shape, every graphic and
# every map feature once (the pipes' second map layer adds no copies), each row naming its
# feature. Closing the window asks about the unsaved schematic (answered No) and ends the program.
#
#   map_export_xvfb.sh MAPHOST MAKE_WATER_NETWORK SAMPLES_DIR
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
on_x_server xvfb-run xdotool xauth shpdump dbfdump python3 -- "$@"
maphost=$1 make_network=$2 samples=$3
. "$(dirname "$0")/maphost_xvfb_lib.sh"

cp "$samples"/spatial/water.{ini,par,ctx,mdl} .
"$make_network" water.gpkg >/dev/null
"$maphost" water.gpkg --builder cgm --print-toolbar --print-features Junctions >out.txt 2>err.txt &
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
for _ in $(seq 1200); do ls shapes/*.dbf >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
ls shapes/*.shp >/dev/null 2>&1 || fail "nothing exported"
# shapelib's readers: each file's shapes and rows, one row per shape.
for f in shapes/*.shp; do
  base=${f%.shp}
  shpdump "$f" >"$base.shapes.txt" 2>&1 || fail "shpdump cannot read $f"
  dbfdump -m "$base.dbf" >"$base.rows.txt" 2>&1 || fail "dbfdump cannot read $base.dbf"
  shapes=$(sed -n 's/.*# of Shapes: *\([0-9]*\).*/\1/p' "$base.shapes.txt")
  rows=$(grep -c '^Record: ' "$base.rows.txt" || true)
  [ -n "$shapes" ] && [ "$shapes" = "$rows" ] || fail "$f holds $shapes shapes and $rows rows"
done
cat shapes/*.rows.txt >rows.txt
ids=$(grep -cE '^ID(NODE|LINK): ' rows.txt || true)
[ "$ids" -gt 0 ] || fail "no graphic exported"
dups=$(grep -E '^ID(NODE|LINK): ' rows.txt | sed 's/ *$//' | sort | uniq -d | head -3)
[ -z "$dups" ] || fail "graphics exported twice: $dups"
nulls=$(grep -cE '^Feature(CID|OID): *\(NULL\)' rows.txt || true)
[ "$nulls" = 0 ] || fail "$nulls rows name no map feature"
# Every map feature once: no feature in two files, none twice in a file, but for the mains,
# complex edges that become a link between each two junctions along them.
for f in shapes/*.rows.txt; do
  awk -v file="$(basename "$f" .rows.txt)" '/^Record: / { c = ""; o = "" }
    /^FeatureCID:/ { c = $2 } /^FeatureOID:/ { o = $2 }
    /^$/ && c != "" { print file, c "/" o; c = "" }' "$f"
done | sort -u >features.txt
[ "$(wc -l <features.txt)" -gt 0 ] || fail "no row names its map feature"
again=$(cut -d' ' -f2 features.txt | sort | uniq -d | head -3)
[ -z "$again" ] || fail "map features exported in two files: $again"
for f in shapes/*.rows.txt; do
  [ "$f" = shapes/Mains.rows.txt ] && continue
  rows=$(grep -c '^Record: ' "$f" || true)
  [ "$(grep -c "^$(basename "$f" .rows.txt) " features.txt)" = "$rows" ] ||
    fail "$f names a map feature twice, or a row names none"
done
# The pipes' second map layer repeats none of them.
[ ! -f shapes/Pipes_by_material.rows.txt ] || ! grep -q '^IDLINK' shapes/Pipes_by_material.rows.txt ||
  fail "the pipes exported again under their second layer"
close_window "$wid"
await_end
grep -q "window closed" out.txt || fail "the program did not end through its window"
echo "map host: $ids graphics exported once each from the toolbar, each naming its feature"
echo passed >verdict
