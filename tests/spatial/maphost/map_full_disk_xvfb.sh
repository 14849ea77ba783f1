#!/usr/bin/env bash
# A shapefile export onto a full disk, on a virtual X server. The map host runs with a small
# library preloaded (failing_disk.c, VESK_FULL_DISK_FOLDER naming the folder) under which one
# folder behaves as a full file system: files can be made there but every write into one fails
# with "No space left on device", and the folder's file system reports no free block. It needs
# no mount, no namespace and no privilege, so it runs as any user, in a chroot or a container
# as well. Pipes and junctions are selected by a rubber band, a schematic is generated from them
# and "Export ShapeFile" clicked with that folder typed into its dialog: the message says the
# disk is full (not that a file is unreadable or corrupt), and the folder keeps no shapefile
# and no temporary folder.
#
#   map_full_disk_xvfb.sh MAPHOST MAKE_WATER_NETWORK FAILING_DISK_LIBRARY SAMPLES_DIR
set -euo pipefail
. "$(dirname "$0")/maphost_xvfb_start.sh"
on_x_server xvfb-run xdotool xauth python3 -- "$@"
maphost=$1 make_network=$2 failing_disk=$3 samples=$4
. "$(dirname "$0")/maphost_xvfb_lib.sh"

cp "$samples"/spatial/water.{ini,par,ctx,mdl} .
"$make_network" water.gpkg >/dev/null
# The folder's name as the program will be given it, with no link in it.
full=$(pwd -P)/full
mkdir "$full"
full_disk() { LD_PRELOAD=$failing_disk VESK_FULL_DISK_FOLDER=$full "$@"; }
# The folder is full for a program that writes as the map host does.
probe=$(LC_ALL=C full_disk dd if=/dev/zero of="$full/probe" bs=4k count=1 2>&1 || true)
case $probe in
  *"No space left on device"*) rm -f "$full/probe" ;;
  *) fail "a write into the full folder does not fail for want of room: $probe" ;;
esac
room=$(full_disk python3 -c 'import os, sys; print(os.statvfs(sys.argv[1]).f_bavail)' "$full")
[ "$room" = 0 ] || fail "the full folder reports room: $room blocks"
# Not through full_disk: $pid must be the program itself, which the signals reach.
LD_PRELOAD=$failing_disk VESK_FULL_DISK_FOLDER=$full "$maphost" water.gpkg --builder cgm \
  --print-toolbar --print-features Junctions --print-state-on-signal >out.txt 2>err.txt &
pid=$!
await out.txt "close it to end"
wid=$(window_named "Map - water.gpkg") || fail "no map window"
click_button CvOpenSession
await out.txt "button CvCloseSession enabled"
select_junctions
click_button CvDocFromSel
name_document Quarter
click_button CvExportShapeFile
name_folder "$full/shapes"
box=""
for _ in $(seq 600); do
  state
  grep -q "^message " state.txt && break
  sleep 0.2
done
message=$(grep "^message " state.txt | head -1)
case $message in
  *"disk is full"*) ;;
  *) fail "the export does not say the disk is full: ${message:-no message}" ;;
esac
case $message in *corrupt* | *unreadable*) fail "the full disk is called a damaged file: $message" ;; esac
[ -d "$full/shapes" ] || fail "the export made no folder"
left=$(ls -A "$full/shapes")
[ -z "$left" ] || fail "the export left $left"
box=$(xdotool search --onlyvisible --name "^(Map|Export ShapeFile|CvSpatialTools)\$" 2>/dev/null | tail -1 || true)
[ -n "$box" ] && { xdotool windowfocus --sync "$box"; sleep 0.3; xdotool key Return; }
close_window "$wid"
await_end
echo "map host: the export onto a full disk says so and leaves nothing"
echo passed >verdict
