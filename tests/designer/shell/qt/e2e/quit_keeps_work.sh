#!/usr/bin/env bash
# File > Quit on a modified workspace keeps the work unless it is answered and saved: Escape at
# "Do You Want To Save The Workspace?" leaves the designer running; Yes on a session that may
# not be written shows the save's own message, and the designer runs on with the change, the
# files as they were; once the files may be written, Yes saves and the designer ends, and the
# saved context file holds the change.
#   quit_keeps_work.sh CVDESIGNER SAMPLES_DIR
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

# File > Quit (Up from the opened File menu reaches its last enabled item); the question's box.
ask_quit() {
  focus "$main"
  click_at "$main" 20 10
  keys Up Return
  sleep 1
  local question
  question=$(boxes | head -1)
  [ -n "$question" ] || fail "Quit asked nothing about the modified workspace"
  echo "$question"
}
station_fill() {
  python3 -c 'import re, sys
data = open(sys.argv[1], "rb").read()
text = data.decode("utf-16") if data[:2] in (b"\xff\xfe", b"\xfe\xff") else data.decode("utf-8", "replace")
for group in text.split("BEGIN_GROUP")[1:]:
    if re.search(r"FObjectName\s+\"Station\"", group):
        found = re.search(r"FFillColor\s+([0-9]+)", group.split("END_GROUP")[0])
        print(found.group(1) if found else "")' session/plant.ctx
}

start
open_tree
tree_keys Down Down Down Right Down Down Down   # Station
click_at "$tree" 352 69                         # the Effects tab
click_at "$tree" 500 186                        # the Fill Color row
keys End BackSpace BackSpace BackSpace 2 Return
click_at "$tree" 650 556                        # Close
await_gone "plant.ini"
tree=

question=$(ask_quit)
focus "$question"
keys Escape
sleep 1.5
alive || fail "Escape at the question ended the designer"
[ -z "$(boxes)" ] || fail "a box followed Escape"
say "Escape kept the designer"

before=$(cd session && sha256sum plant.ini plant.mdl plant.ctx plant.par)
chmod -R a-w session
question=$(ask_quit)
focus "$question"
keys Return                                     # Yes
sleep 1.5
alive || fail "the failed save at Quit ended the designer"
shown=$(boxes | wc -l)
[ "$shown" -eq 1 ] || fail "the failed save showed $shown boxes"
width=$(xdotool getwindowgeometry "$(boxes | head -1)" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
say "the failed save's box is $width px wide"
focus "$(boxes | head -1)"
keys Return
sleep 1
alive || fail "the designer ended after the failed save's message"
[ -z "$(boxes)" ] || fail "a box followed the failed save's message"
after=$(cd session && sha256sum plant.ini plant.mdl plant.ctx plant.par)
[ "$before" = "$after" ] || fail "the session's files changed"
chmod -R u+w session
[ "$(station_fill)" = 3 ] || fail "the context file changed"

question=$(ask_quit)
focus "$question"
keys Return                                     # Yes: saved, and the designer ends
for _ in $(seq 100); do alive || break; sleep 0.1; done
alive && fail "the designer did not end after the save"
wait "$pid" 2>/dev/null || true
pid=
[ "$(station_fill)" = 2 ] || fail "the saved Station fill colour is $(station_fill)"
pass
