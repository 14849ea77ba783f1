#!/usr/bin/env bash
# The live sample on a virtual X server: a real X click (xdotool) on a station, screenshots
# taken from the display server by the program on SIGUSR1, the selection marks checked around
# the station; Ctrl+Q closes it; then a second run loses its X server and must close the
# engine and exit 1.
#
#   live_window_xvfb.sh LIVE_PROGRAM CHECKER SAMPLES_DIR
# Exits 77 (skipped) without xvfb-run or xdotool.
set -euo pipefail
live=$1 checker=$2 samples=$3

if [ -z "${VESK_INSIDE_XVFB:-}" ]; then
  for tool in xvfb-run xdotool xauth; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$samples/symbols" "$work/symbols"
  cp "$samples/plan.dxf" "$work/symbols/"
  cd "$work"
  # The run kills its own X server, so xvfb-run's status says nothing: the run leaves its verdict.
  VESK_INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@" || true
  [ "$(cat verdict 2>/dev/null)" = passed ]
  exit
fi

unset QT_QPA_PLATFORM
# A sanitizer build reports what the desktop's libraries keep until exit; not ours.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fail() { echo "FAILED: $*"; cat out.txt err.txt 2>/dev/null; exit 1; }
# Waits until the file has the line, for up to ten seconds.
await() {
  for _ in $(seq 100); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  fail "no \"$2\" in $1"
}
shoot() {
  local n; n=$(grep -c "screenshot shot.png: written" out.txt || true)
  kill -USR1 "$pid"
  for _ in $(seq 100); do
    [ "$(grep -c "screenshot shot.png: written" out.txt || true)" -gt "$n" ] && { cp shot.png "$1"; return 0; }
    sleep 0.1
  done
  fail "no screenshot"
}

"$live" --print-positions --screenshot-on-signal shot.png "$samples/vesk.par" >out.txt 2>err.txt &
pid=$!
await out.txt "close it to end"
wid=$(xdotool search --sync --name "vesk sample net" | head -1)
[ -n "$wid" ] || fail "no window named \"vesk sample net\""
read -r x y < <(sed -n 's/^station East at pixel \([0-9-]*\) \([0-9-]*\)$/\1 \2/p' out.txt)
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
"$live" "$samples/vesk.par" >out.txt 2>err.txt &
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
