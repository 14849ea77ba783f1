#!/usr/bin/env bash
# The designer on a virtual X server: the sample session opened from the command line, its
# document opened from the menu, a station dragged with real X events (xdotool), the view zoomed
# from the toolbar, the screenshot probed, the model tree window shown from Edit Workspace and
# closed. Then a second start edits a filter's fill colour in its filter-effect window (and a
# graphic type's line colour), saves and quits, and a third start finds the edits again. Exits 77
# (skipped) without xvfb-run or xdotool.
#
#   designer_xvfb.sh DRIVER SAMPLES_DIR [SCREENSHOT [FILTER_SCREENSHOT [TREE_SCREENSHOT]]]
set -euo pipefail
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
driver=$(realpath "$1") samples=$(realpath "$2") keep=${3:+$(realpath -m "$3")}
keepFilter=${4:+$(realpath -m "$4")} keepTree=${5:+$(realpath -m "$5")}
if [ -z "${VESK_INSIDE_XVFB:-}" ]; then
  for tool in xvfb-run xauth sqlite3 xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp "$samples"/session/plant.{ini,mdl,par,ctx} "$samples"/session/*.CGM "$work/"
  sqlite3 "$work/plant.db" <"$samples/session/plant.sql"
  cd "$work"
  # A run may take its X server with it, so xvfb-run's status says nothing: the run leaves its
  # verdict.
  VESK_INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$self" "$driver" "$samples" || true
  cat out.txt 2>/dev/null || true
  if [ "$(cat verdict 2>/dev/null)" = passed ]; then
    [ -z "$keep" ] || cp shot.png "$keep"
    [ -z "$keepFilter" ] || cp filter.png "$keepFilter"
    [ -z "$keepTree" ] || cp tree.png "$keepTree"
    exit 0
  fi
  cat err.txt 2>/dev/null | tail -40
  exit 1
fi

unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME=$PWD/config
export LSAN_OPTIONS="suppressions='$(dirname "$self")/../../../platform/win/qt/lsan.supp':print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if "$driver" shot.png "$PWD/plant.ini" >out.txt 2>err.txt &&
  "$driver" edit filter.png "$PWD/plant.ini" >>out.txt 2>>err.txt &&
  "$driver" check - "$PWD/plant.ini" >>out.txt 2>>err.txt; then
  echo passed >verdict
fi
