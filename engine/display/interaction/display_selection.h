// What one display pass erases and draws: the elements a display list names, the graphics of
// a space queued for drawing or put on the erase list, and the redraw of a whole space.
#pragma once

#include <vector>

#include "display/spaces/space_slots.h"
#include "store/attr_list.h"
#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// Display list codes.
inline constexpr int kDisplayModeCode = 1042;
inline constexpr int kObjectsListCode = 1043;
inline constexpr int kGroupCode = 1055;
inline constexpr int kObjectCode = 1090;
inline constexpr int kCompactionModeCode = 1123;
inline constexpr int kIncrementalDisplay = 0;
inline constexpr int kFullRedraw = 1;

// The elements (common records) the list names with their dependants (collection mode passed
// on), or, when it names none, every element of the net (none without a net). `named` tells
// whether the list named objects.
ResultCell* CollectNetDisplayObjects(Record* net, int mode, const AttrList& list, bool* named);
// Only what the list names, of the net (any net when null).
ResultCell* CollectNamedDisplayObjects(Record* net, int mode, const AttrList& list, bool* named);
ResultCell* CollectSubnetDisplayObjects(Record* subnet, int mode, const AttrList& list,
                                        bool* named);
void ClearObjectTags(ResultCell* elements);

// Puts graphics of the space in the draw queue and on the erase list, for all that changed
// (no elements) or for the elements given.
void SelectSpaceGraphicsToRedraw(Record* space, ResultCell* elements, int mode);
// The same for every element of the net, without listing them.
void SelectNetGraphicsToRedraw(Record* space, Record* net, int mode);

// Queues graphics of the space in the order of its chain, as a whole redraw does: the queue
// draws the last queued first, so of two overlapping graphics of one priority the newer lies on
// top, whichever pass draws them.
void QueueInChainOrder(Record* space, std::vector<Record*>& graphics);

// The world window of the space widened on every side by twice its symbol size.
SpaceRect VisibleZone(const Record* space);
bool GraphicMeets(const Record* graphic, const SpaceRect& box);

// The erase list of the pass under way.
void PutOnEraseList(Record* graphic);
bool IsEraseListEmpty();
// Runs the erase pass over the list when it holds something; the list is freed.
void EraseListedAndFree(Record* space);
void FreeEraseList();

// Whether the pass under way, once its erase list and draw queue are filled, paints over what
// is drawn: smooth edges then need the backing cleared and everything shown drawn again.
bool PassPaintsOverDrawing(Record* space);
// Runs the erase pass (statuses move on), clears the space's backing and draws what is queued
// and every graphic shown, in the order a whole redraw draws them, each once.
void RedrawOverClearedSpace(Record* space);

} // namespace vesk
