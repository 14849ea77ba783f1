// Stand-in until the display cycle's draw queue: graphics queued, then drawn into a space in
// the order they were queued.
#pragma once

#include "store/record.h"

namespace vesk {

void QueueGraphicForDrawing(Record* graphic);
// Draws each queued graphic's symbol items and labels, then empties the queue.
void DrawQueuedGraphics(Record* space);
void ClearDrawQueue();

} // namespace vesk
