# Sourced by the end-to-end tests of the programs a person uses. The sourcing script runs itself
# again on the suite's X server (the display in $VESK_X_DISPLAY_FILE, started by the x_server
# fixture) or, run alone, inside xvfb-run, in a fresh folder, and leaves its verdict there.
# Exits 77 (skipped) without xdotool or an X server.
if [ -z "${VESK_INSIDE_X:-}" ]; then
  command -v xdotool >/dev/null || { echo "skipped: xdotool is not installed"; exit 77; }
  self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work"
  if [ -z "${VESK_X_DISPLAY_FILE:-}" ] && ! command -v xvfb-run >/dev/null; then
    echo "skipped: xvfb-run is not installed"
    exit 77
  fi
  VESK_INSIDE_X=1 "$(dirname "${BASH_SOURCE[0]}")/x_run.sh" "$self" "$@" || true
  cat report.txt 2>/dev/null || true
  [ "$(cat verdict 2>/dev/null)" = passed ] && exit 0
  tail -n 40 err.txt 2>/dev/null || true
  exit 1
fi

unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME=$PWD/config
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# A sanitizer build reports what the desktop's libraries keep until exit; not ours.
export LSAN_OPTIONS="suppressions='$e2e_dir/../platform/win/qt/lsan.supp':print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
pids=()
# Ends every program the test started, so that none outlives it on the shared server.
e2e_end() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap e2e_end EXIT
report() { echo "$*" >>report.txt; }
fail() {
  report "FAILED: $*"
  [ -f out.txt ] && tail -n 20 out.txt >>report.txt
  e2e_end
  exit 1
}
pass() { report "$*"; echo passed >verdict; }
# Starts a program in the background, its output in out.txt and err.txt; its pid in $pid.
start() {
  "$@" >>out.txt 2>>err.txt &
  pid=$!
  pids+=("$pid")
}
# Waits until FILE has a line matching PATTERN, for up to SECONDS (default 20).
await() {
  local tenths=$((${3:-20} * 10))
  for _ in $(seq "$tenths"); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  fail "no \"$2\" in $1"
}
# The first visible top-level window whose title matches PATTERN, waited for up to 20 s.
window() {
  local w
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
# Whether no visible window's title matches PATTERN any more, waited for up to 10 s.
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# A picture of the whole screen as the X server shows it, into FILE (PNG).
screen() { "$E2E_SHOT" "$1" || fail "no screenshot"; }
