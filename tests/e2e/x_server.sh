#!/usr/bin/env bash
# The end-to-end suite's one X server: started before its first test and stopped after its last
# (CTest fixture x_server). The display number goes into DIR/display for the tests.
#   x_server.sh start DIR | stop DIR
# Exits 77 (skipped) without Xvfb.
set -euo pipefail
what=$1 dir=$2
case $what in
  start)
    command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }
    mkdir -p "$dir"
    "$0" stop "$dir" 2>/dev/null || true
    exec 3>"$dir/display.tmp"
    # Xvfb writes the display it found free to descriptor 3, then serves on it.
    nohup Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/pid"
    exec 3>&-
    for _ in $(seq 100); do [ -s "$dir/display.tmp" ] && break; sleep 0.1; done
    [ -s "$dir/display.tmp" ] || { echo "Xvfb did not start"; cat "$dir/xvfb.log"; exit 1; }
    mv "$dir/display.tmp" "$dir/display"
    echo "X server :$(cat "$dir/display") for the end-to-end tests"
    ;;
  stop)
    [ -f "$dir/pid" ] && kill "$(cat "$dir/pid")" 2>/dev/null || true
    rm -f "$dir/pid" "$dir/display"
    ;;
esac
