#!/usr/bin/env bash
# The live window as a person uses it (what `scripts/run --window` shows): a station selected
# with a click and dragged elsewhere, the view zoomed with the keys and the wheel, the window
# resized, and the window's picture read from the X server after each step.
#
#   live_window.sh LIVE_PROGRAM SAMPLES_DIR
set -euo pipefail
# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"
live=$1 samples=$2
# shellcheck source=live_lib.sh
. "$(dirname "$0")/live_lib.sh"
last_view() { grep "^view " out.txt | tail -1; }

# Shown: the window's picture holds the net (many colours, the stations' grey discs).
screen shown.png
eval "$(xdotool getwindowgeometry --shell "$wid")"
ox=$X oy=$Y
[ "$("$E2E_PROBE" colours shown.png)" -gt 20 ] || fail "the window shows no net"
grey=$("$E2E_PROBE" count shown.png d3d3d3 | cut -d' ' -f1 || true)
[ "${grey:-0}" -gt 500 ] || fail "no station drawn ($grey grey pixels)"

# S, then a click on East selects it; a drag moves it by what the mouse moved.
xdotool windowfocus --sync "$wid" key s
read -r ex ey < <(pixel_of East)
[ -n "${ex:-}" ] || fail "no position for East"
xdotool mousemove --window "$wid" "$ex" "$ey" click 1
sleep 0.3
xdotool mousemove --window "$wid" "$ex" "$ey" mousedown 1
for i in 1 2 3 4 5 6; do xdotool mousemove --window "$wid" $((ex + 10 * i)) $((ey + 5 * i)); sleep 0.05; done
xdotool mouseup 1
sleep 0.5
positions
read -r mx my < <(pixel_of East)
dx=$((mx - ex - 60)) dy=$((my - ey - 30))
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "East dragged to ($mx, $my), not ($((ex + 60)), $((ey + 30)))"
screen dragged.png
"$E2E_PROBE" crop dragged.png $((ox + mx - 16)) $((oy + my - 16)) 32 32 east.png
grey=$("$E2E_PROBE" count east.png d3d3d3 | cut -d' ' -f1 || true)
[ "${grey:-0}" -gt $((16 * 300)) ] || fail "East is not drawn where it was dragged ($grey)"

# + zooms in about the centre, - back out to the same view; the wheel zooms about the pointer.
before=$(last_view)
xdotool key plus
sleep 0.3
positions
[ "$(last_view)" != "$before" ] || fail "+ did not zoom"
xdotool key minus
sleep 0.3
positions
[ "$(last_view)" = "$before" ] || fail "+ then - gave $(last_view), not $before"
xdotool mousemove --window "$wid" "$mx" "$my" click 4
sleep 0.3
positions
[ "$(last_view)" != "$before" ] || fail "the wheel did not zoom"
xdotool click 5
sleep 0.3
positions
[ "$(last_view)" = "$before" ] || fail "the wheel in and out gave $(last_view), not $before"

# Resized larger: drawn whole, the new area included.
xdotool windowsize "$wid" 1100 800
sleep 1
screen resized.png
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 1100 ] && [ "$HEIGHT" = 800 ] || fail "the window is $WIDTH x $HEIGHT, not 1100 x 800"
"$E2E_PROBE" crop resized.png $((ox + 900)) $((oy + 600)) 150 150 corner.png
[ "$("$E2E_PROBE" count corner.png ffa500 | cut -d' ' -f1 || true)" = 0 ] ||
  fail "the grown part of the window is not drawn"

xdotool windowfocus --sync "$wid" key ctrl+q 2>/dev/null || true
gone "vesk sample net" || fail "Ctrl+Q did not close the window"
pass "live window: East clicked and dragged by ($((mx - ex)), $((my - ey))), zoomed in and out by keys and wheel, resized to 1100 x 800"
