# Helpers for the end-to-end tests of the cvdesigner program on a virtual X server; sourced by
# them. The sourcing script runs itself again on the suite's X server (tests/e2e/x_run.sh), in a
# fresh folder holding a copy of the sample session and its database, and leaves its verdict
# there. Input reaches the program's
# real windows through the window system (xdotool); what is checked is what a person sees (the
# screen's pixels, the boxes shown) or a file read back by another reader. Exits 77 (skipped)
# without the tools.
#   script.sh CVDESIGNER SAMPLES_DIR
self=$(realpath "$0") designer=$(realpath "$1") samples=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ -z "${VESK_INSIDE_XVFB:-}" ]; then
  for tool in xvfb-run xauth xdotool sqlite3 python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  work=$(mktemp -d)
  trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
  mkdir "$work/session"
  cp "$samples"/session/plant.{ini,mdl,par,ctx} "$samples"/session/*.CGM "$work/session/"
  sqlite3 "$work/session/plant.db" <"$samples/session/plant.sql"
  cd "$work"
  # A run may take its X server with it, so xvfb-run's status says nothing: the run leaves its
  # verdict.
  VESK_INSIDE_XVFB=1 "$here/../../../../e2e/x_run.sh" "$self" "$designer" "$samples" || true
  if [ "$(cat verdict 2>/dev/null)" = passed ]; then [ -z "${VESK_E2E_LOG:-}" ] || cat log.txt; exit 0; fi
  cat log.txt 2>/dev/null | tail -40
  tail -40 err.txt 2>/dev/null
  # VESK_E2E_KEEP names a folder to keep the failed run's screen and files in.
  [ -z "${VESK_E2E_KEEP:-}" ] || cp -r . "$VESK_E2E_KEEP/"
  exit 1
fi

unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME=$PWD/config
export LSAN_OPTIONS="suppressions='$here/../../../../platform/win/qt/lsan.supp':print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
session=$PWD/session/plant.ini
pid=
say() { echo "$(date +%S.%N | cut -c1-5) $*" >>log.txt; }
fail() {
  say "FAILED: $*"
  [ -z "$pid" ] || python3 "$here/../xshot.py" root png failed.png 2>/dev/null || true
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  exit 1
}
pass() { say "passed"; echo passed >verdict; exit 0; }

# Starts the designer on the sample session and waits for its main window.
start() {
  say "starting"
  "$designer" "$session" >>out.txt 2>>err.txt &
  pid=$!
  main=$(await_window "Designer") || fail "the main window did not show"
  focus "$main"
}
# The id of the program's visible window whose title holds the text, waited for up to 40 s.
await_window() {
  local id
  for _ in $(seq 400); do
    kill -0 "$pid" 2>/dev/null || { say "the designer ended"; return 1; }
    id=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | tail -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits until no visible window of the program has the title.
await_gone() {
  for _ in $(seq 100); do
    [ -z "$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  fail "the window \"$1\" stayed"
}
focus() { sleep 0.5; xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; sleep 0.3; }
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
typed() { xdotool type --delay 30 "$1"; sleep 0.2; }
# A click at the window's pixel (x, y).
click_at() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.4
}
right_click_at() {
  xdotool mousemove --window "$1" "$2" "$3" click 3
  sleep 0.4
}
tree=
# A menu of the main window: the menu bar's first title clicked, Right to the menu, then its
# enabled items walked with Down (disabled ones are skipped as a person's keys skip them).
#   menu MENU_INDEX ITEM_INDEX   (0 = File; items counted among the enabled ones, 1 = first)
menu() {
  focus "$main"
  click_at "$main" 20 10
  local i
  for ((i = 0; i < $1; i++)); do xdotool key Right; sleep 0.1; done
  for ((i = 0; i < $2; i++)); do xdotool key Down; sleep 0.1; done
  keys Return
}
# The screen's pixels over a window: a PNG, a count of pixels near a colour, the colours.
shot() { python3 "$here/../xshot.py" "$1" png "$2"; }
near() { python3 "$here/../xshot.py" "$1" count "$2" "$3" "$4" "${5:-12}"; }
colours() { python3 "$here/../xshot.py" "$1" colours; }
# The distinct colours in a rectangle of a window: text drawn there makes many.
shades() { python3 "$here/../xshot.py" "$1" colours "$2" "$3" "$4" "$5"; }
# The boxes the program shows are windows of their own: the title and text of the last one.
await_box() {
  local id
  id=$(await_window "$1") || return 1
  echo "$id"
}
# Ends the program from File > Quit (Up from the opened File menu reaches its last enabled
# item), answering No (its key N) to a question about unsaved changes, and waits for it to end.
quit() {
  local box
  say "quitting"
  focus "$main"
  click_at "$main" 20 10
  keys Up Return
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" 2>/dev/null || true
      pid=
      return 0
    fi
    # A question about unsaved changes: No.
    box=$(xdotool search --all --onlyvisible --pid "$pid" --name "^Pallimor Varoroviro Designer$|CvDesigner" 2>/dev/null | grep -v "^$main$" | tail -1)
    if [ -n "$box" ]; then
      xdotool windowfocus --sync "$box" 2>/dev/null || true
      xdotool key n
      sleep 0.3
    fi
    sleep 0.1
  done
  fail "the designer did not end"
}
# Document > Open Document Form, the selection dialog's proposal (Network, North) taken, and the
# view waited for.
open_document() {
  say "opening the document"
  menu 2 1
  local dialog
  dialog=$(await_window "Select document to open") || fail "Open Document Form showed no dialog"
  focus "$dialog"
  keys Return
  await_gone "Select document to open"
  sleep 1.5
}
# Workspace > Edit Workspace: the model tree window (titled by the session file).
open_tree() {
  menu 1 1
  tree=$(await_window "plant.ini") || fail "Edit Workspace showed no model tree"
  focus "$tree"
  sleep 0.5
}
# The tree's rows from its top, as the window first lays them out: a click on the root, then
# keys down the visible nodes (Right opens the selected one).
tree_keys() {
  focus "$tree"
  click_at "$tree" 90 20
  keys "$@"
  sleep 0.5
}
# The new boxes of the program (message boxes and questions), one id a line.
boxes() {
  xdotool search --all --onlyvisible --pid "$pid" --name "." 2>/dev/null |
    grep -v -x -e "$main" -e "${tree:-none}" || true
}
# The designer is still running.
alive() { kill -0 "$pid" 2>/dev/null; }
# Pixels near a colour in a rectangle of a window: near_in WINDOW R G B TOL X Y W H.
near_in() { python3 "$here/../xshot.py" "$1" count "$2" "$3" "$4" "$5" "$6" "$7" "$8" "$9"; }
# A behaviour made from the Behaviors folder's menu (the tree as first laid out): LeftDblClick on
# Station, its Command row given CVGCommandCenterObject by a pick in the row's drop-down list.
add_station_behaviour() {
  tree_keys Down Down Down Down            # Behaviors
  right_click_at "$tree" 107 89
  keys Down Return                          # Create Behavior
  local dialog
  dialog=$(await_window "Create Behavior") || fail "no Create Behavior dialog"
  focus "$dialog"
  typed LeftDblClick
  keys Tab Tab Down                         # MetaType: Graphic
  keys shift+Tab Down Down                  # ObjectType: (none), Station
  keys Return
  await_gone "Create Behavior"
  sleep 0.5
  click_at "$tree" 540 148                  # the Command row: its drop-down list
  keys F4
  typed CVGCommandCe
  keys Return                               # picked: taken at once
  sleep 0.5
}
# A session file's text as another reader decodes it (the model file is UTF-16 with its mark).
text_of() {
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read()
print(d.decode("utf-16") if d[:2] in (b"\xff\xfe", b"\xfe\xff") else d.decode("utf-8", "replace"))' "$1"
}
# Waits up to ten seconds for a command to succeed.
eventually() {
  for _ in $(seq 50); do "$@" && return 0; sleep 0.2; done
  return 1
}
