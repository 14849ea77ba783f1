#!/usr/bin/env bash
# The live sample on a virtual X server: a real X click (xdotool) on a station, screenshots
# taken from the display server by the program on SIGUSR1, the selection marks checked around
# the station; Ctrl+Q closes it; then a second run loses its X server and must close the
# engine and exit 1.
#
#   live_window_xvfb.sh LIVE_PROGRAM CHECKER SAMPLES_DIR
set -euo pipefail
live=$1 checker=$2 SAMPLES=$3
# shellcheck source=live_xvfb_lib.sh
. "$(dirname "$0")/live_xvfb_lib.sh"

"$live" --print-positions --screenshot-on-signal shot.png "$SAMPLES/vesk.par" >out.txt 2>err.txt &
pid=$!
await out.txt "close it to end"
wid=$(xdotool search --sync --name "vesk sample net" | head -1)
[ -n "$wid" ] || fail "no window named \"vesk sample net\""
read -r x y < <(pixel_of East)
[ -n "${x:-}" ] || fail "no position for East"
sleep 0.5
shoot before.png
xdotool mousemove --window "$wid" "$x" "$y" click 1
sleep 0.5
shoot after.png
"$checker" before.png after.png "$x" "$y" || fail "no selection marks around East at ($x, $y)"

# Ctrl+Q closes the window the way its close box does: the engine closes and the program ends.
xdotool key --window "$wid" ctrl+q 2>/dev/null || true
set +e
wait "$pid"
code=$?
set -e
[ "$code" -eq 0 ] || fail "the program ended with $code after its window was closed"
grep -q "window closed; engine closed" out.txt || fail "no clean close with the window"

# Again, and the display goes away under the running program.
"$live" "$SAMPLES/vesk.par" >out.txt 2>err.txt &
pid=$!
await out.txt "close it to end"

server=$(cat "/tmp/.X${DISPLAY#:}-lock" | tr -d ' ')
kill "$server"
set +e
wait "$pid"
code=$?
set -e
[ "$code" -eq 1 ] || fail "the program ended with $code after the display went away"
grep -q "the display went away; engine closed" err.txt || fail "no clean close when the display went away"
echo "live window: East selected by an X click, marks around it; closed by its window and by display loss"
echo passed >verdict
