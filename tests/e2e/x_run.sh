#!/usr/bin/env bash
# Runs a command on an X server: the end-to-end suite's one server when the x_server fixture
# started it (its display in $VESK_X_DISPLAY_FILE), else a server of its own through xvfb-run.
#   x_run.sh COMMAND [ARGUMENTS...]
if [ -n "${VESK_X_DISPLAY_FILE:-}" ] && [ -s "$VESK_X_DISPLAY_FILE" ]; then
  DISPLAY=:$(cat "$VESK_X_DISPLAY_FILE") exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
