// The sample net shown live: the net and its view, built on an open engine.
#pragma once

#include "vesk/vesk.h"

namespace live {

// The ring of stations with a spur, each station labelled with its name and coloured by its
// load, in the current net. False when the engine refused it.
bool BuildNet();

// The net in an engine window of its own with its legend, the selection and moving tools
// installed. The space, or null.
void* ShowNet(int* window);

// The legend of the space drawn again with its counts, when it is shown.
void RefreshLegend(void* space);

// Keys and the wheel on the window: tools, zoom and the whole view.
//   S select and move, N create nodes, L draw links from station to station (click one, then the
//   other; a double click or L again drops a link being drawn), P pan, Z zoom into a box or
//   click, O zoom out, + and - or the wheel zoom around the pointer, Home shows the whole net,
//   Ctrl+Q closes the window.
// `closed` runs when the window is destroyed, `redisplay` when a tool changed the net or the
// selection.
void HandleViewInput(void* space, uint32_t hwnd, void (*closed)(), void (*redisplay)());

} // namespace live
