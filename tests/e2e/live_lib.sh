# Sourced, after e2e_lib.sh, by the end-to-end tests of the live window: the sample's symbols
# copied beside the test, the window started with its positions printed ($wid, $pid), and what
# it prints read back.
#   live=LIVE_PROGRAM samples=SAMPLES_DIR, set before
cp -r "$samples/symbols" symbols && cp "$samples/plan.dxf" symbols/

start "$live" --print-positions "$samples/vesk.par"
await out.txt "close it to end"
wid=$(window "vesk sample net") || fail "no window named \"vesk sample net\""
sleep 0.5
# Positions printed again on demand.
positions() {
  local n; n=$(grep -c "^view " out.txt || true)
  kill -USR2 "$pid"
  for _ in $(seq 100); do [ "$(grep -c "^view " out.txt || true)" -gt "$n" ] && return 0; sleep 0.1; done
  fail "no positions printed"
}
pixel_of() { sed -n "s/^station $1 at pixel \([0-9-]*\) \([0-9-]*\)$/\1 \2/p" out.txt | tail -1; }
