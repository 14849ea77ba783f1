#!/usr/bin/env bash
# Runs a command on an X server: the end-to-end suite's one server when the x_server fixture
# started it (its display in $VESK_X_DISPLAY_FILE), else a server of its own through xvfb-run.
#   x_run.sh COMMAND [ARGUMENTS...]
if [ -n "${VESK_X_DISPLAY_FILE:-}" ] && [ -s "$VESK_X_DISPLAY_FILE" ]; then
  export DISPLAY=:$(cat "$VESK_X_DISPLAY_FILE")
  # A test before may have ended with a modifier held (a key sent to a window that closed on
  # it): each test starts with none, as on a server of its own.
  xdotool keyup Shift_L Shift_R Control_L Control_R Alt_L Alt_R 2>/dev/null || true
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
