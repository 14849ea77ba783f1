# How the map host's scripts start: run by CTest, a script checks its tools and runs itself again
# on an X server in a work folder of its own; that run (VESK_INSIDE_XVFB set) does the test.
# Sourced first, before maphost_xvfb_lib.sh, whose helpers serve the run on the X server.
x_run=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../e2e" && pwd)/x_run.sh

# Skips the test unless every tool named is installed.
need_tools() {
  for tool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

# Runs the script again with these arguments in a new work folder, on the suite's one X server
# when it runs, else on a server of its own, and ends the script. The runner's status says
# nothing of the test: the run leaves its verdict in the folder, which goes when the script
# ends; so does whatever the function undo_outside, where the script defines it, undoes.
rerun_on_x_server() {
  work=$(mktemp -d)
  trap 'if declare -F undo_outside >/dev/null; then undo_outside; fi; rm -rf "$work"' EXIT
  cd "$work" || exit
  VESK_XVFB_WORK=$work VESK_INSIDE_XVFB=1 "$x_run" "$0" "$@" || true
  [ "$(cat verdict 2>/dev/null)" = passed ]
  exit
}

# The usual start: outside the X server, the tools before "--" checked and the script run
# again with the arguments after it; on the X server, nothing.
#   on_x_server TOOL... -- ARGUMENTS...
on_x_server() {
  [ -z "${VESK_INSIDE_XVFB:-}" ] || return 0
  local tools=()
  while [ "$1" != -- ]; do
    tools+=("$1")
    shift
  done
  shift
  need_tools "${tools[@]}"
  rerun_on_x_server "$@"
}
