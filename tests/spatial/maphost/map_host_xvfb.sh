#!/usr/bin/env bash
# The map host on a virtual X server: the water network map with its schematic session open,
# a real X click (xdotool) on a hydrant, and screenshots taken from the display server by the
# program on SIGUSR1 show the hydrant in the selection colour only after the click.
#
#   map_host_xvfb.sh MAPHOST MAKE_WATER_NETWORK PICTURE_PROBE SAMPLES_DIR
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
on_x_server xvfb-run xdotool xauth -- "$@"
maphost=$1 make_network=$2 probe=$3 samples=$4
# The shared helpers' ending of the program with the script; the waits below are this test's.
. "$(dirname "$0")/maphost_xvfb_lib.sh"
fail() { echo "FAILED: $*"; cat out.txt err.txt 2>/dev/null; kill "${pid:-0}" 2>/dev/null || true; exit 1; }
await() {
  for _ in $(seq 600); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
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

cp "$samples"/spatial/water.{ini,par,ctx,mdl} .
"$make_network" water.gpkg >/dev/null
"$maphost" water.gpkg --open-session --print-features Hydrants --screenshot-on-signal shot.png \
  >out.txt 2>err.txt &
pid=$!
await out.txt "close it to end"
wid=$(xdotool search --sync --name "Map - water.gpkg" | head -1)
[ -n "$wid" ] || fail "no map window"
read -r oid x y < <(sed -n 's/^feature Hydrants \([0-9]*\) at pixel \([0-9]*\) \([0-9]*\)$/\1 \2 \3/p' out.txt | head -1)
[ -n "${x:-}" ] || fail "no hydrant on the map"
sleep 0.5
shoot before.png
[ "$("$probe" count before.png 00ffff || true)" = 0 ] || fail "something shows selected before the click"
xdotool mousemove --window "$wid" "$x" "$y" click 1
sleep 0.5
shoot after.png
box=$("$probe" count after.png 00ffff || true)
read -r left top right bottom < <(echo "$box" | sed -n 's/^[0-9]* in (\([0-9]*\), \([0-9]*\))-(\([0-9]*\), \([0-9]*\))$/\1 \2 \3 \4/p')
[ -n "${left:-}" ] || fail "nothing shows selected after the click on hydrant $oid at ($x, $y)"
[ "$left" -le "$x" ] && [ "$x" -le "$right" ] && [ "$top" -le "$y" ] && [ "$y" -le "$bottom" ] ||
  fail "the selection ($box) is not at the hydrant ($x, $y)"
grep -q "Close Schematic" err.txt && fail "the session did not open quietly"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "map host: hydrant $oid selected by an X click at ($x, $y): $box"
echo passed >verdict
