#!/usr/bin/env bash
# Long walks on a virtual X server over a large water network traced from a junction picked on
# the map. "Generate Document From Mendrel Trace Results" clicked on the toolbar: while the rows
# are written the status bar shows the progress ("Nodes", then "Links"), drawn and moving on the
# screen; its Cancel button, clicked with the mouse (xdotool), stops the walk, and a second
# generation is stopped by Escape. Each cancel keeps the rows written before it: the document
# opens in a view, and the schematic's database holds its record and fewer rows than a whole
# generation, made third. "Refresh Document" on that whole document keeps the window drawn:
# the status bar's pixels, read from the screen, change while the refresh walks the rows.
#
#   map_progress_xvfb.sh MAPHOST MAKE_WATER_NETWORK PICTURE_PROBE SAMPLES_DIR
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
on_x_server xvfb-run xdotool xauth sqlite3 python3 -- "$@"
maphost=$1 make_network=$2 probe=$3 samples=$4
junctions=${VESK_PROGRESS_JUNCTIONS:-100000}
. "$(dirname "$0")/maphost_xvfb_lib.sh"
# The program's state printed again (SIGUSR2) into state.txt, waited for up to $patience
# twentieths of a second: a walk lets the window answer between its elements, while the opening
# of a large document keeps it busy for longer.
patience=600
state() {
  local n; n=$(grep -c "^state printed" out.txt || true)
  kill -USR2 "$pid"
  for _ in $(seq "$patience"); do
    if [ "$(grep -c "^state printed" out.txt || true)" -gt "$n" ]; then
      awk -v n="$n" '/^state printed/ { seen++; next } seen == n' out.txt >state.txt
      return 0
    fi
    sleep 0.05
  done
  fail "no state printed for $((patience / 20)) s: the window is frozen"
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
# Waits until the views' pane holds that many views.
await_views() {
  for _ in $(seq 1200); do
    state
    grep -q "^views $1 " state.txt && return 0
    sleep 0.1
  done
  fail "not $1 views but $(grep "^views" state.txt)"
}
rows_of() {
  sqlite3 "$db" "SELECT (SELECT COUNT(*) FROM CVIT_NODE n JOIN CVIT_DOC d ON n.DOCID = d.DOCID WHERE DOCNAME = '$1') +
    (SELECT COUNT(*) FROM CVIT_LINK l JOIN CVIT_DOC d ON l.DOCID = d.DOCID WHERE DOCNAME = '$1')"
}
# Waits for the walk to end cancelled: the document opens with the rows written before it.
await_cancelled() {
  for _ in $(seq 600); do
    state
    grep -q "^progress " state.txt || break
    sleep 0.1
  done
  grep -q "^progress " state.txt && fail "the generation was not cancelled"
  patience=3000
  await_views "$2"
  patience=600
  grep -q "^status Cancelled: the rows written so far are kept" state.txt ||
    fail "no word of the cancel: $(grep "^status" state.txt)"
  db=$(ls ./*.mdb 2>/dev/null | head -1)
  [ -n "$db" ] || fail "no schematic database beside the session"
  [ "$(sqlite3 "$db" "SELECT COUNT(*) FROM CVIT_DOC WHERE DOCNAME = '$1'")" = 1 ] || fail "no record of $1"
  [ "$(sqlite3 "$db" "SELECT COUNT(*) FROM CVIT_NODE n JOIN CVIT_DOC d ON n.DOCID = d.DOCID WHERE DOCNAME = '$1'")" -gt 0 ] ||
    fail "no node row of the cancelled $1 stays"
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
trace_from_junction Cancelled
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
await_cancelled Cancelled 1

# Escape stops the next one.
click_button CvDocFromTra
name_document Escaped
await_progress
xdotool key --window "$wid" Escape
await_cancelled Escaped 2

# A whole generation writes more than either cancelled one kept.
click_button CvDocFromTra
name_document Whole
patience=3000
await_views 3
for _ in $(seq 600); do state; grep -q "^progress " state.txt || break; sleep 0.1; done
whole=$(rows_of Whole) cancelled=$(rows_of Cancelled) escaped=$(rows_of Escaped)
[ "$cancelled" -lt "$whole" ] && [ "$escaped" -lt "$whole" ] ||
  fail "the cancelled documents kept $cancelled and $escaped rows, the whole one $whole"

# Refresh Document on the whole one (the active view): the bar is drawn, and moves, while the
# refresh runs.
click_button CvReloadDocument
for _ in $(seq 1200); do
  state
  grep -q "^message Update document from dataset" state.txt && break
  sleep 0.1
done
grep -q "^message Update document from dataset" state.txt || fail "Refresh Document asked nothing"
patience=600
box=$(window_named CvSpatialDocument) || fail "no question box"
xdotool windowfocus --sync "$box"
sleep 0.3
xdotool key Return
seen=0 shots=0 previous=""
for _ in $(seq 600); do
  state
  if grep -q '^progress [0-9]* of [0-9]* "\(Nodes\|Links\) [0-9]*%"' state.txt; then
    read -r l t r b < <(sed -n 's/^progress .* at pixel \([0-9]*\) \([0-9]*\) \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' state.txt)
    shoot refresh.png
    shots=$((shots + 1))
    "$probe" crop refresh.png "$l" "$t" $((r - l + 1)) $((b - t + 1)) "bar$shots.png"
    [ "$("$probe" colours "bar$shots.png")" -gt 3 ] || fail "the refresh's progress bar is not drawn on the screen"
    if [ -n "$previous" ] && ! cmp -s "$previous" "bar$shots.png"; then seen=1; break; fi
    previous=bar$shots.png
  elif [ "$shots" -gt 0 ]; then
    break
  fi
  sleep 0.2
done
[ "$seen" = 1 ] || fail "the refresh's progress was not seen moving on the screen ($shots pictures of it)"
grep -q "Class Cv" err.txt && fail "a step reported a failure"
# What this test watches is over once the refresh has read the document again. Closing three
# large documents takes minutes in a sanitizer build on a busy machine, and the other tests close
# the program through its window, so this one ends it.
patience=3000
for _ in $(seq 600); do state; grep -q "^progress " state.txt || break; sleep 0.2; done
state
end_program
echo "map host: the generation's progress drawn at $first then $second; Cancel and Escape kept $cancelled and $escaped of $whole rows; the refresh's progress seen moving"
echo passed >verdict
