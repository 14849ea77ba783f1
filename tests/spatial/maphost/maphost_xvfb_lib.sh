# What the map host's scripts on a virtual X server share: waiting for the program's lines,
# screenshots on SIGUSR1, its state on SIGUSR2, toolbar buttons clicked where the program says
# they are once it says they are enabled, dialogs answered on the X keyboard, and the window
# closed as a window manager closes it (WM_DELETE_WINDOW). Sourced; the caller sets pid and
# wid. On the suite's shared X server the tests run one after another while the rest of the
# suite loads the machine: every wait polls for what it waits for, with room for a slow start,
# and the program is ended with the script so that none of its windows meets the next test.
unset QT_QPA_PLATFORM
export LSAN_OPTIONS="suppressions='$(dirname "${BASH_SOURCE[0]}")/../../platform/win/qt/lsan.supp':print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fail() { echo "FAILED: $*"; cat out.txt err.txt 2>/dev/null; kill "${pid:-0}" 2>/dev/null || true; exit 1; }
end_program() {
  [ -n "${pid:-}" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}
trap end_program EXIT
await() {
  for _ in $(seq 1200); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  fail "no \"$2\" in $1"
}
shoot() {
  local n; n=$(grep -c "screenshot shot.png: written" out.txt || true)
  kill -USR1 "$pid"
  for _ in $(seq 600); do
    [ "$(grep -c "screenshot shot.png: written" out.txt || true)" -gt "$n" ] && { cp shot.png "$1"; return 0; }
    sleep 0.1
  done
  fail "no screenshot"
}
# The program's state printed again (SIGUSR2) into state.txt (run with --print-state-on-signal).
state() {
  local n; n=$(grep -c "^state printed" out.txt || true)
  kill -USR2 "$pid"
  for _ in $(seq 400); do
    if [ "$(grep -c "^state printed" out.txt || true)" -gt "$n" ]; then
      awk -v n="$n" '/^state printed/ { seen++; next } seen == n' out.txt >state.txt
      return 0
    fi
    sleep 0.1
  done
  fail "no state printed"
}
# The window of that exact title, waited for.
window_named() {
  local w=""
  for _ in $(seq 600); do
    w=$(xdotool search --name "^$1\$" 2>/dev/null | tail -1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
# How much of the pipes' line colour a screenshot taken now shows in the schematic views (the
# left half, the map, left out); the caller sets probe (picture_probe).
links_drawn() {
  shoot "$1"
  read -r width height < <("$probe" size "$1")
  "$probe" count "$1" a52a2a 0 0 $((width / 2)) "$height" | cut -d' ' -f1 || true
}
# Clicks a toolbar button (its action's object name) once the last toolbar the program printed
# shows it enabled.
click_button() {
  local line=""
  for _ in $(seq 1200); do
    line=$(awk '/^toolbar$/ { n = NR } { a[NR] = $0 } END { for (i = n + 1; i <= NR; i++) print a[i] }' \
      out.txt | grep "^button $1 enabled" | head -1 || true)
    [ -n "$line" ] && break
    sleep 0.1
  done
  [ -n "$line" ] || fail "the button $1 is never enabled"
  local x y
  read -r x y < <(echo "$line" | sed 's/.* at pixel \([0-9-]*\) \([0-9-]*\)$/\1 \2/')
  xdotool mousemove --window "$wid" "$x" "$y" click 1
}
# Types a name into the new-document dialog and presses Enter.
name_document() {
  local w; w=$(window_named Document) || fail "no new-document dialog"
  sleep 0.3
  xdotool windowfocus --sync "$w"
  xdotool type --delay 20 "$1"
  xdotool key Return
}
# Types the folder into the shapefile folder dialog's field and presses Enter.
name_folder() {
  local w; w=$(window_named "Shapefile Folder") || fail "no folder dialog"
  sleep 0.3
  xdotool windowfocus --sync "$w"
  xdotool key Tab ctrl+a
  xdotool type --delay 10 "$1"
  xdotool key Return
}
# Asks the window to close, as a window manager's close button does.
close_window() {
  python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1])
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, int(sys.argv[1]), 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
PY
}
# Waits for the program to end by itself, answering No to the object model's questions about
# saving ("Varoroviro" boxes: Escape is No); fails when it outlives its window.
await_end() {
  local box
  for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    box=$(xdotool search --onlyvisible --name "^Varoroviro" 2>/dev/null | tail -1 || true)
    if [ -n "$box" ]; then
      xdotool windowfocus --sync "$box" key Escape 2>/dev/null || true
      sleep 0.3
    fi
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program outlives its window"
  wait "$pid" || fail "the program ended with status $?"
}
# Drags a rubber band around the first eight junctions the program printed (--print-features
# Junctions): it selects them and the pipes between them.
select_junctions() {
  local x0 y0 x1 y1
  read -r x0 y0 x1 y1 < <(sed -n 's/^feature Junctions [0-9]* at pixel \([0-9]*\) \([0-9]*\)$/\1 \2/p' out.txt |
    head -8 | awk 'NR == 1 { a = $1; b = $2; c = $1; d = $2 }
      { if ($1 < a) a = $1; if ($2 < b) b = $2; if ($1 > c) c = $1; if ($2 > d) d = $2 }
      END { print a - 5, b - 5, c + 5, d + 5 }')
  [ -n "${y1:-}" ] || fail "no junction on the map"
  xdotool mousemove --window "$wid" "$x0" "$y0" mousedown 1
  xdotool mousemove --window "$wid" $(((x0 + x1) / 2)) $(((y0 + y1) / 2))
  xdotool mousemove --window "$wid" "$x1" "$y1" mouseup 1
}
# Picks the first junction the program printed with the trace tool and generates the schematic
# of the trace, named in its dialog; the junction's id and pixel stay in oid, x and y.
trace_from_junction() {
  read -r oid x y < <(sed -n 's/^feature Junctions \([0-9]*\) at pixel \([0-9]*\) \([0-9]*\)$/\1 \2 \3/p' out.txt | head -1)
  [ -n "${y:-}" ] || fail "no junction on the map"
  click_button HostTrace
  await out.txt "button HostTrace enabled checked"
  xdotool mousemove --window "$wid" "$x" "$y" click 1
  click_button CvDocFromTra
  name_document "$1"
}
