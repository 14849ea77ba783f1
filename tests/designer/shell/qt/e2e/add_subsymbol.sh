#!/usr/bin/env bash
# Add SubSymbol in the filter-effect window of the valve's filter "open": the symbol browser's
# pick (lamp) is saved as the filter's sub-symbol mark, a text precision of 2.
#   add_subsymbol.sh CVDESIGNER SAMPLES_DIR
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

close_tree() { click_at "$tree" 650 556; await_gone "plant.ini"; tree=; }
# The Filters tab of the page shown, the "..." of its filter "open".
open_filter() {
  click_at "$tree" 480 69
  click_at "$tree" 500 110
  click_at "$tree" 673 110
  fw=$(await_window "Filter Effects") || fail "the filter row's button opened no window"
  focus "$fw"
}
marked() { text_of session/plant.ctx | grep -q 'FSubGraphicEffect  ""   "lamp" 	FTextPrecision	2'; }

start
open_tree
# Graphic Types, Valve, its Properties, State - (Kind).
tree_keys Down Down Down Right Down Down Down Down Down Right Down Down Right Down Down Down
open_filter
click_at "$fw" 366 325                     # Add SubSymbol
browser=$(await_window "Symbols") || fail "Add SubSymbol opened no symbol browser"
focus "$browser"
click_at "$browser" 60 18                  # lamp, the first symbol
click_at "$browser" 295 220                # OK
await_gone "Symbols"
keys Escape                                # the filter window's Close
await_gone "Filter Effects"
click_at "$tree" 577 556                   # Save
close_tree
marked || fail "the saved filter holds no text precision 2 for lamp"
say "saved: lamp marked"

# A cancelled browser adds nothing: Quit asks nothing.
open_tree                                  # State - (Kind) still selected
open_filter
click_at "$fw" 366 325
browser=$(await_window "Symbols") || fail "Add SubSymbol opened no symbol browser"
focus "$browser"
keys Escape
await_gone "Symbols"
keys Escape
await_gone "Filter Effects"
close_tree
focus "$main"
click_at "$main" 20 10
keys Up Return                             # File > Quit
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  quit
  fail "Quit asked to save after a cancelled browser"
fi
pid=
marked || fail "the saved mark went"
pass
