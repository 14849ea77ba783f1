#!/usr/bin/env bash
# The designer opens the sample document from Document > Open Document Form and draws it: its
# three stations (blue discs) and two mains (red lines) on the view's white background, every
# label whole.
#   open_document.sh CVDESIGNER SAMPLES_DIR
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

start
before=$(near "$main" 0 0 255)
open_document
blue=$(near "$main" 0 0 255)
red=$(near "$main" 255 0 0)
white=$(near "$main" 255 255 255 0)
say "stations $blue px (before $before), mains $red px, background $white px"
[ "$before" -lt 50 ] || fail "blue before the document opened"
[ "$blue" -gt 600 ] || fail "no stations drawn"
[ "$red" -gt 300 ] || fail "no mains drawn"
[ "$white" -gt 100000 ] || fail "no white view"
alive || fail "the designer ended"
quit
pass
