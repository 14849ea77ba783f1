# Helpers for the live sample's tests on a virtual X server; sourced by them. The sourcing script
# runs itself again inside xvfb-run with its arguments, in a fresh folder holding the samples'
# symbols, and leaves its verdict there. Exits 77 (skipped) without xvfb-run or xdotool.
#   SAMPLES must name the samples folder before this file is sourced.
if [ -z "${VESK_INSIDE_XVFB:-}" ]; then
  for tool in xvfb-run xdotool xauth; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$SAMPLES/symbols" "$work/symbols"
  cp "$SAMPLES/plan.dxf" "$work/symbols/"
  cd "$work"
  # A run may kill its own X server, so xvfb-run's status says nothing: the run leaves its verdict.
  VESK_INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@" || true
  [ "$(cat verdict 2>/dev/null)" = passed ]
  exit
fi

unset QT_QPA_PLATFORM
# A sanitizer build reports what the desktop's libraries keep until exit; not ours.
export LSAN_OPTIONS="suppressions='$(dirname "$0")/lsan.supp':print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fail() { echo "FAILED: $*"; cat out.txt err.txt 2>/dev/null; exit 1; }
# Waits until the file has the line, for up to ten seconds.
await() {
  for _ in $(seq 100); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  fail "no \"$2\" in $1"
}
# Waits until the file has more than N lines matching the pattern.
await_more() {
  for _ in $(seq 100); do
    [ "$(grep -c "$2" "$1" 2>/dev/null || true)" -gt "$3" ] && return 0
    sleep 0.1
  done
  fail "no new \"$2\" in $1"
}
# A screenshot of the running program's window (started with --screenshot-on-signal shot.png).
shoot() {
  local n; n=$(grep -c "screenshot shot.png: written" out.txt || true)
  kill -USR1 "$pid"
  await_more out.txt "screenshot shot.png: written" "$n"
  cp shot.png "$1"
}
# The stations' pixels and the view printed again (started with --print-positions).
positions() {
  local n; n=$(grep -c "^view " out.txt || true)
  kill -USR2 "$pid"
  await_more out.txt "^view " "$n"
}
# The last printed pixel of a station, and the last printed view.
pixel_of() { sed -n "s/^station $1 at pixel \([0-9-]*\) \([0-9-]*\)$/\1 \2/p" out.txt | tail -1; }
last_view() { grep "^view " out.txt | tail -1; }
