#!/usr/bin/env bash
# The live window's link tool as a person uses it: a link begun on Depot and dropped with a
# double click makes nothing, a link dragged from Depot and let go on North waits for a click on
# North and then joins them, a station added with N; the legend's counts follow what was added.
#
#   live_link_tool.sh LIVE_PROGRAM SAMPLES_DIR
set -euo pipefail
# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"
live=$1 samples=$2
# shellcheck source=live_lib.sh
. "$(dirname "$0")/live_lib.sh"
counts() { sed -n 's/^net \([0-9]*\) stations \([0-9]*\) lines$/\1 \2/p' out.txt | tail -1; }
# The legend's rows as shown on the screen, into FILE.
legend() {
  local x y w h
  read -r x y w h < <(sed -n 's/^legend at \([0-9-]*\) \([0-9-]*\) size \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' out.txt | tail -1)
  [ -n "${h:-}" ] || fail "the legend's place was not printed"
  screen legend-screen.png
  "$E2E_PROBE" crop legend-screen.png "$x" "$y" "$w" "$h" "$1"
}

[ "$(counts)" = "5 5" ] || fail "the sample starts with $(counts), not 5 stations and 5 lines"
legend legend-before.png
read -r dx dy < <(pixel_of Depot)
read -r nx ny < <(pixel_of North)
[ -n "${dy:-}" ] && [ -n "${ny:-}" ] || fail "no positions for Depot and North"

# L; a click on Depot, a move, a double click on empty canvas: the link is dropped. A click on
# North then begins afresh (it would end a link still drawn from Depot); L again drops that one
# at the next move.
xdotool windowfocus --sync "$wid" key l
sleep 0.2
ex=$((dx - 40)) ey=$((dy + 60))
xdotool mousemove --window "$wid" "$dx" "$dy" click 1
for i in 1 2 3 4; do xdotool mousemove --window "$wid" $((dx + (ex - dx) * i / 4)) $((dy + (ey - dy) * i / 4)); sleep 0.05; done
xdotool click --repeat 2 --delay 80 1
sleep 0.3
xdotool mousemove --window "$wid" "$nx" "$ny" click 1
sleep 0.3
positions
[ "$(counts)" = "5 5" ] || fail "a link dropped with a double click was made: $(counts)"
xdotool key l
sleep 0.2
xdotool mousemove --window "$wid" $((dx + 5)) $((dy + 5))
sleep 0.2

# Pressed on Depot, dragged onto North and let go there: letting go ends nothing. A click on
# North ends the link: one more line, drawn between them.
xdotool mousemove --window "$wid" "$dx" "$dy" mousedown 1
for i in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --window "$wid" $((dx + (nx - dx) * i / 8)) $((dy + (ny - dy) * i / 8))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.5
positions
[ "$(counts)" = "5 5" ] || fail "letting go on North ended the link: $(counts)"
xdotool click 1
sleep 0.5
positions
[ "$(counts)" = "5 6" ] || fail "the link from Depot clicked on North was not made: $(counts)"
screen linked.png
eval "$(xdotool getwindowgeometry --shell "$wid")"
ox=$X oy=$Y
# The new line's middle: no longer the white background.
mx=$(((dx + nx) / 2)) my=$(((dy + ny) / 2))
"$E2E_PROBE" crop linked.png $((ox + mx - 3)) $((oy + my - 3)) 7 7 middle.png
[ "$("$E2E_PROBE" colours middle.png)" -gt 1 ] || fail "no line drawn between Depot and North"

# N and a click on empty canvas: a sixth station; the legend shows the new counts.
xdotool key n
xdotool mousemove --window "$wid" $((dx - 60)) $((dy + 120)) click 1
sleep 0.5
positions
[ "$(counts)" = "6 6" ] || fail "the node tool made $(counts), not 6 stations and 6 lines"
sleep 0.5
legend legend-after.png
cmp -s legend-before.png legend-after.png && fail "the legend still shows the counts of the start"

xdotool windowfocus --sync "$wid" key ctrl+q 2>/dev/null || true
gone "vesk sample net" || fail "Ctrl+Q did not close the window"
pass "live link tool: a double click dropped a link begun on Depot, Depot dragged onto North and clicked there made a line, N made a station, the legend's counts followed"
