#!/usr/bin/env bash
# The water network loaded into the tests' private PostGIS server, opened by the map host on a
# virtual X server from a connection text that names no password: the map is drawn without a
# message, the window's title shows no connection text, and closing the window ends the program.
#
#   map_postgis_xvfb.sh MAPHOST PG_DIR DATABASE
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
if [ -z "${VESK_INSIDE_XVFB:-}" ]; then
  need_tools xvfb-run xdotool xauth python3
  [ -S "$2/.s.PGSQL.5432" ] || { echo "skipped: no test server in $2"; exit 77; }
  rerun_on_x_server "$@"
fi
maphost=$1 pgdir=$2 database=$3
. "$(dirname "$0")/maphost_xvfb_lib.sh"

"$maphost" "PG:host=$pgdir user=vesk dbname=$database" --print-features Hydrants >out.txt 2>err.txt &
pid=$!
await out.txt "close it to end"
wid=$(window_named "Map - PostGIS database") || fail "no map window titled without its connection"
grep -q "^feature Hydrants" out.txt || fail "no hydrant drawn from the database"
xdotool search --name "^Map\$" >/dev/null 2>&1 && fail "a message came up"
close_window "$wid"
await_end
echo "map host: the PostGIS network opened and drawn, $(grep -c '^feature Hydrants' out.txt) hydrants shown"
echo passed >verdict
