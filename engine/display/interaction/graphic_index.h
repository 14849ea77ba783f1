// Each space's index of its graphic objects: their bounds in a grid of cells, and the graphics
// whose status asks the next display pass for work (1, 2, 3, 4 and 6). Display passes, their
// neighbour redraws and picking ask it instead of walking every graphic of the space.
//
// A space's index is made at the first question about it (a space never shown costs nothing).
// The store tells the index when a graphic is made, when its status or bounds are written and
// before it goes; the index brings itself up to date lazily, at the next question. Answers
// come in the order of the space's chain of graphics (newest first), so a caller that walks
// them sees what a walk of the whole chain would have seen, less what it skips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/spaces/space_slots.h"
#include "store/record.h"

namespace vesk {

// The graphics of the space whose bounds meet the box (edges included), newest first.
void CollectGraphicsInBox(Record* space, const SpaceRect& box, std::vector<Record*>& out);

// How many graphics the last CollectGraphicsInBox tested against its box: a question about a
// small box looks at the graphics near it, not at every graphic of the space.
std::size_t GraphicsLookedAtByLastQuestion();

// The graphics of the space in status 1, 2, 3, 4 or 6, newest first. A space whose index is not
// made yet is walked instead: a first display, which draws everything, does not make it.
void CollectGraphicsToWork(Record* space, std::vector<Record*>& out);

// Whether the space's index is made: until then its questions walk its chain of graphics.
bool HasGraphicIndex(const Record* space);

// Whether a graphic of the space may be drawn already: false when every one of them asks for
// work (none is shown yet), so that nothing drawn can be painted over.
bool MayHaveDrawnGraphics(Record* space);

// Orders graphics of one space as its chain does: a graphic with a higher rank is nearer the
// front (newer). 0 for a record that is no graphic of a space.
std::uint64_t GraphicRank(const Record* graphic);

// Sorts graphics of one space into chain order, newest first.
void SortGraphicsNewestFirst(std::vector<Record*>& graphics);

// Engine open and close: every index emptied, the store's notices (re)installed.
void ResetGraphicIndexes();

} // namespace vesk
