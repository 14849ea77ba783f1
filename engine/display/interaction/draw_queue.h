// The draw queue: one list of graphic objects per element priority 0 to 2047, drawn lowest
// priority first and, within a priority, last queued first. Engine-wide, empty between passes
// (printing draws one queue page after page before emptying it).
#pragma once

#include <vector>

#include "store/record.h"

namespace vesk {

inline constexpr int kDrawPriorityCount = 2048;

// Made when the engine opens, freed when it closes (with the spaces' graphic indexes).
void AllocDisplayScratch();
void FreeDisplayScratch();

// An element whose priority is outside 0..2047 is not queued, and so never drawn.
void QueueGraphicForDrawing(Record* graphic);
// Draws the queue into the space with DrawGraphicObject, then empties it.
void DrawQueuedGraphics(Record* space);
// Draws without emptying.
void DrawQueuedGraphicsKeep(Record* space);
void ClearDrawQueue();
// The queued graphics in the order they would be drawn.
std::vector<Record*> QueuedGraphics();
// Whether any queued graphic meets the test; in no particular order, and nothing is copied.
bool AnyQueuedGraphic(bool (*test)(const Record*));
bool IsDrawQueueEmpty();

} // namespace vesk
