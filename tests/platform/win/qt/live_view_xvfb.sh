#!/usr/bin/env bash
# The live sample's view on a virtual X server, driven with real X input (xdotool): keys work as
# soon as the window is activated, a resized window is drawn whole, the wheel zooms about the
# pointer and back, and a node made then linked stays with no rubber line left.
#
#   live_view_xvfb.sh LIVE_PROGRAM PICTURE_PROBE SAMPLES_DIR
set -euo pipefail
live=$1 probe=$2 SAMPLES=$3
# shellcheck source=live_xvfb_lib.sh
. "$(dirname "$0")/live_xvfb_lib.sh"

# The colour the window shows where no picture of the net was drawn, and the legend's corner,
# whose tool icons have it too.
margin=ffa500
legend="0 0 130 210"

"$live" --print-positions --screenshot-on-signal shot.png "$SAMPLES/vesk.par" >out.txt 2>err.txt &
pid=$!
await out.txt "close it to end"
wid=$(xdotool search --sync --name "vesk sample net" | head -1)
[ -n "$wid" ] || fail "no window named \"vesk sample net\""
sleep 0.5

# Activated without a click, the window takes keys: + zooms in about the centre, - back out.
start=$(last_view)
xdotool windowfocus --sync "$wid"
sleep 0.3
xdotool key plus
sleep 0.3
positions
[ "$(last_view)" != "$start" ] || fail "+ did nothing before a click in the window"
xdotool key minus
sleep 0.3
positions
[ "$(last_view)" = "$start" ] || fail "+ then - gave $(last_view), not $start"

# A node made with N, then a link drawn with L from East, released just beside the new node and
# ended on it: the new node stays drawn, and nothing of the rubber line is left once the link is
# made (the window's picture then is what a whole redraw gives).
read -r ex ey < <(pixel_of East)
read -r nx ny < <(pixel_of North)
tx=$(((ex + nx) / 2 + 60)) ty=$(((ey + ny) / 2 - 40))
xdotool key n
sleep 0.3
xdotool mousemove --window "$wid" "$tx" "$ty" click 1
sleep 0.5
xdotool key l
sleep 0.3
xdotool mousemove --window "$wid" "$ex" "$ey" mousedown 1
for i in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --window "$wid" $((ex + (tx + 25 - ex) * i / 8)) $((ey + (ty + 5 - ey) * i / 8))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.3
xdotool mousemove --window "$wid" "$tx" "$ty" click 1
sleep 0.3
xdotool key s
sleep 0.3
xdotool mousemove --window "$wid" 600 550 click 1
sleep 0.5
shoot linked.png
# The station symbol's grey disc, about 30 pixels across, where the node was made.
"$probe" crop linked.png $((tx - 16)) $((ty - 16)) 32 32 made.png
grey=$("$probe" count made.png d3d3d3 | cut -d' ' -f1 || true)
# Enlarged four times: 16 pixels a pixel, and a disc's worth of them.
[ "$grey" -gt $((16 * 300)) ] || fail "the node made at ($tx, $ty) is not drawn: $grey grey pixels"
read -r w h < <("$probe" size linked.png)
xdotool windowsize "$wid" $((w + 1)) "$h"
sleep 0.5
xdotool windowsize "$wid" "$w" "$h"
sleep 1
shoot redrawn.png
cmp -s linked.png redrawn.png || fail "the made node and link differ from a whole redraw of them"

# Grown, then shrunk: drawn whole both times.
for size in "1200 850" "900 600"; do
  read -r w h <<<"$size"
  xdotool windowsize "$wid" "$w" "$h"
  sleep 1
  shoot "sized-$w.png"
  [ "$("$probe" size "sized-$w.png")" = "$w $h" ] || fail "the window is not $w x $h"
  # shellcheck disable=SC2086
  bare=$("$probe" count "sized-$w.png" "$margin" $legend) ||
    fail "$bare pixels of the bare window at $w x $h"
done

# Five notches in over Depot keep it under the pointer.
positions
read -r x y < <(pixel_of Depot)
xdotool mousemove --window "$wid" "$x" "$y"
sleep 0.3
for _ in 1 2 3 4 5; do xdotool click 4; sleep 0.2; done
sleep 0.3
positions
read -r nx ny < <(pixel_of Depot)
dx=$((nx - x)) dy=$((ny - y))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] ||
  fail "Depot moved from ($x, $y) to ($nx, $ny) under the wheel"
# Three notches in and three out return the same view.
before=$(last_view)
for b in 4 4 4 5 5 5; do xdotool click "$b"; sleep 0.2; done
sleep 0.3
positions
[ "$(last_view)" = "$before" ] || fail "in and out gave $(last_view), not $before"

xdotool key --window "$wid" ctrl+q 2>/dev/null || true
set +e
wait "$pid"
code=$?
set -e
[ "$code" -eq 0 ] || fail "the program ended with $code"
echo "live view: keys without a click, drawn whole when resized, wheel about the pointer"
echo passed >verdict
