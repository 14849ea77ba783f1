#!/usr/bin/env bash
# A long generation on a virtual X server: a large water network traced from a junction picked
# on the map, and "Generate Document From Mendrel Trace Results" clicked on the toolbar. While
# the rows are written the status bar shows the progress ("Nodes", then "Links"), drawn and
# moving on the screen; its Cancel button, clicked with the mouse (xdotool), stops the walk,
# and a second generation is stopped by Escape. Each cancel leaves no half-made document: no
# view opens, and the schematic's database holds no record and no row of it.
#
#   map_progress_xvfb.sh MAPHOST MAKE_WATER_NETWORK PICTURE_PROBE SAMPLES_DIR
set -euo pipefail
if [ -z "${VESK_INSIDE_XVFB:-}" ]; then
  for tool in xvfb-run xdotool xauth sqlite3 python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  # The suite's one X server when it runs, else a server of the test's own.
  x_run=$(cd "$(dirname "$0")/../../e2e" && pwd)/x_run.sh
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work"
  VESK_INSIDE_XVFB=1 "$x_run" "$0" "$@" || true
  [ "$(cat verdict 2>/dev/null)" = passed ]
  exit
fi
maphost=$1 make_network=$2 probe=$3 samples=$4
junctions=${VESK_PROGRESS_JUNCTIONS:-100000}
. "$(dirname "$0")/maphost_xvfb_lib.sh"
# The program's state printed again (SIGUSR2) into state.txt.
state() {
  local n; n=$(grep -c "^state printed" out.txt || true)
  kill -USR2 "$pid"
  for _ in $(seq 600); do
    if [ "$(grep -c "^state printed" out.txt || true)" -gt "$n" ]; then
      awk -v n="$n" '/^state printed/ { seen++; next } seen == n' out.txt >state.txt
      return 0
    fi
    sleep 0.05
  done
  fail "no state printed while the generation runs: the window is frozen"
}
# Waits for the progress bar to show; its line is left in state.txt.
await_progress() {
  for _ in $(seq 600); do
    state
    grep -q "^progress " state.txt && return 0
    sleep 0.1
  done
  fail "no progress shown during the generation"
}
# Waits for the walk to end cancelled, and checks it left nothing of the document.
await_cancelled() {
  for _ in $(seq 600); do
    state
    grep -q "^progress " state.txt || break
    sleep 0.1
  done
  grep -q "^progress " state.txt && fail "the generation was not cancelled"
  grep -q "^status Cancelled: nothing was made" state.txt || fail "no word of the cancel: $(grep "^status" state.txt)"
  sleep 1
  state
  grep -q "^views 0 " state.txt || fail "a view opened after the cancel: $(grep "^views" state.txt)"
  db=$(ls ./*.mdb 2>/dev/null | head -1)
  [ -n "$db" ] || fail "no schematic database beside the session"
  [ "$(sqlite3 "$db" "SELECT COUNT(*) FROM CVIT_DOC WHERE DOCNAME = '$1'")" = 0 ] || fail "the record of $1 stays"
  [ "$(sqlite3 "$db" "SELECT (SELECT COUNT(*) FROM CVIT_NODE) + (SELECT COUNT(*) FROM CVIT_LINK)")" = 0 ] ||
    fail "rows of the cancelled $1 stay"
}

cp "$samples"/spatial/water.{ini,par,ctx,mdl} .
"$make_network" --junctions "$junctions" water.gpkg >/dev/null
"$maphost" water.gpkg --builder cgm --print-toolbar --print-features Junctions \
  --print-state-on-signal --screenshot-on-signal shot.png >out.txt 2>err.txt &
pid=$!
await out.txt "close it to end"
wid=$(window_named "Map - water.gpkg") || fail "no map window"
click_button CvOpenSession
await out.txt "button CvCloseSession enabled"
read -r oid x y < <(sed -n 's/^feature Junctions \([0-9]*\) at pixel \([0-9]*\) \([0-9]*\)$/\1 \2 \3/p' out.txt | head -1)
[ -n "${y:-}" ] || fail "no junction on the map"
click_button HostTrace
await out.txt "button HostTrace enabled checked"
xdotool mousemove --window "$wid" "$x" "$y" click 1
click_button CvDocFromTra
name_document Cancelled
await_progress
first=$(sed -n 's/^progress \([0-9]*\) of.*/\1/p' state.txt)
grep -q '^progress [0-9]* of [0-9]* "\(Nodes\|Links\) [0-9]*%"' state.txt || fail "the progress says $(grep "^progress" state.txt)"
read -r l t r b < <(sed -n 's/^progress .* at pixel \([0-9]*\) \([0-9]*\) \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' state.txt)
shoot running.png
"$probe" crop running.png "$l" "$t" $((r - l + 1)) $((b - t + 1)) bar.png
[ "$("$probe" colours bar.png)" -gt 3 ] || fail "the progress bar is not drawn on the screen"
# Moving while the walk runs.
sleep 0.2
state
grep -q "^progress " state.txt || fail "the walk ended before it could be cancelled; give it more junctions"
second=$(sed -n 's/^progress \([0-9]*\) of.*/\1/p' state.txt)
[ "$second" -gt "$first" ] || grep -q '^progress .*"Links' state.txt || fail "the progress stands still at $first"
read -r cx cy < <(sed -n 's/^cancel button at pixel \([0-9]*\) \([0-9]*\)$/\1 \2/p' state.txt)
[ -n "${cy:-}" ] || fail "no Cancel button beside the progress"
xdotool mousemove --window "$wid" "$cx" "$cy" click 1
await_cancelled Cancelled

# Escape stops the next one.
click_button CvDocFromTra
name_document Escaped
await_progress
xdotool key --window "$wid" Escape
await_cancelled Escaped
grep -q "Class Cv" err.txt && fail "a step reported a failure"
close_window "$wid"
await_end
echo "map host: the generation's progress drawn at $first then $second; Cancel and Escape left nothing"
echo passed >verdict
