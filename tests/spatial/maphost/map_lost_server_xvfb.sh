#!/usr/bin/env bash
# A PostGIS map whose server goes away, on a virtual X server. The water network is loaded into
# a private PostgreSQL server of the test's own (scripts/pg-test-server, so that the server can
# be stopped under the host: the stop is the one step outside the window system), opened from
# a connection text, and used through the toolbar: "Open Schematic Session" takes the session
# file named after the database (water.ini in the working folder, not the connection text), a
# trace from a junction picked on the map generates a schematic. The server is stopped, and
# "Refresh Document" says the map cannot be read, naming the database and its host only (no
# other part of the connection text in any message or output), and leaves the schematic as it
# was: its rows in the schematic's database unchanged, its links still drawn.
#
#   map_lost_server_xvfb.sh MAPHOST MAKE_WATER_NETWORK PICTURE_PROBE SAMPLES_DIR SCRIPTS_DIR
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
if [ -z "${VESK_INSIDE_XVFB:-}" ]; then
  need_tools xvfb-run xdotool xauth sqlite3 ogr2ogr python3
  ls -d /usr/lib/postgresql/*/bin >/dev/null 2>&1 || [ -n "${VESK_PG_BIN:-}" ] ||
    { echo "skipped: no PostgreSQL server programs"; exit 77; }
  # The server's folder straight under /tmp: its socket path stays short, and a server started
  # as root runs as nobody, who cannot enter the private work folder.
  VESK_LOST_PG=$(mktemp -u /tmp/vesk-lost-pg.XXXXXX)
  export VESK_LOST_PG
  pg_server=$5/pg-test-server
  # Called on the way out, by the trap that removes the work folder.
  undo_outside() { "$pg_server" stop "$VESK_LOST_PG" >/dev/null 2>&1 || true; }
  rerun_on_x_server "$@"
fi
maphost=$1 make_network=$2 probe=$3 samples=$4 scripts=$5
. "$(dirname "$0")/maphost_xvfb_lib.sh"

pgdir=$VESK_LOST_PG
"$scripts/pg-test-server" start "$pgdir" >/dev/null
"$make_network" --junctions 64 water.gpkg >/dev/null
"$scripts/load-postgis-fixture" "$pgdir" water.gpkg water >/dev/null 2>&1 || fail "the network was not loaded"
cp "$samples"/spatial/water.{ini,par,ctx,mdl} .
connection="host=$pgdir user=vesk dbname=water"
"$maphost" "PG:$connection" --builder cgm --print-toolbar --print-features Junctions \
  --print-state-on-signal --screenshot-on-signal shot.png >out.txt 2>err.txt &
pid=$!
await out.txt "close it to end"
wid=$(window_named "Map - PostGIS database") || fail "no map window"
click_button CvOpenSession
# Opened from water.ini beside the program's working folder, without a dialog or a message.
await out.txt "button CvCloseSession enabled"
xdotool search --name "^Open Schematic Session\$" >/dev/null 2>&1 && fail "the session was not opened from water.ini"
trace_from_junction Lost
for _ in $(seq 60); do
  drawn=$(links_drawn before.png)
  [ "${drawn:-0}" -gt 50 ] && break
  sleep 0.5
done
[ "${drawn:-0}" -gt 50 ] || { cp before.png /tmp/h109m-before.png 2>/dev/null; fail "no traced pipe in the schematic view (${drawn:-0} pixels)"; }
db=$(ls ./*.mdb 2>/dev/null | head -1)
[ -n "$db" ] || fail "no schematic database beside the session"
rows() { sqlite3 "$db" "SELECT STATE, COUNT(*) FROM CVIT_NODE GROUP BY STATE; SELECT STATE, COUNT(*) FROM CVIT_LINK GROUP BY STATE" | tr '\n' ' '; }
before=$(rows)
case $before in 1\|*) ;; *) fail "no rows generated: $before" ;; esac

"$scripts/pg-test-server" stop "$pgdir" >/dev/null
click_button CvReloadDocument
box=$(window_named Map) || fail "no message after Refresh Document on a stopped server"
state
message=$(grep "^message " state.txt | head -1)
case $message in
  *"cannot be read again"*'database "water" on host "'"$pgdir"'"'*) ;;
  *) fail "the message does not say the database cannot be read: $message" ;;
esac
xdotool windowfocus --sync "$box"
sleep 0.3
xdotool key Return
sleep 2
[ "$(rows)" = "$before" ] || fail "the schematic's rows changed: $(rows), were $before"
after=$(links_drawn after.png)
[ "${after:-0}" -gt 50 ] || fail "the schematic lost its links (${after:-0} pixels, were $drawn)"
kill -0 "$pid" || fail "the program ended"
# The connection text is never repeated: only the database and its host are named.
grep -h "user=vesk\|dbname=" out.txt err.txt state.txt && fail "the connection text is shown"
ls ./*.ini | grep -qv "^./water.ini$" && fail "a session file named after the connection text: $(ls ./*.ini)"
close_window "$wid"
await_end
echo "map host: the lost server told by its database, the schematic of $before kept"
echo passed >verdict
