/*
 * Sorts the graphics of a pass into per-priority lists and hands them to the drawing code in a
 * fixed order. Queueing reads the priority from the graphic's owning element; drawing and listing
 * then walk the priorities in use in ascending order, each list from its end. One queue, made on
 * first use if need be, is shared by all spaces, so a pass must draw or clear it before another
 * space's graphics are queued.
 */
#include "display/interaction/draw_queue.h"

#include <algorithm>
#include <array>
#include <vector>

#include "display/devices/device_dispatch.h"
#include "display/interaction/graphic_drawing.h"
#include "display/interaction/graphic_index.h"
#include "display/interaction/selection.h"
#include "display/render/renderer.h"
#include "display/spaces/space_slots.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr int kMarkOnDarkBackground = 255;

// A priority stands in `used` exactly once while its list holds something. Code that fills or
// empties a list must keep both in step: a filled list missing from `used` is never drawn or
// cleared.
struct DrawQueue {
    std::array<std::vector<Record*>, kDrawPriorityCount> lists;
    std::vector<int> used; // priorities whose list is not empty, in no order
};

DrawQueue* g_queue = nullptr;

// The priorities holding graphics, lowest first: a pass draws a few graphics, and walking every
// priority's list for them cost more than drawing them.
std::vector<int> UsedInOrder(DrawQueue& q) {
    std::vector<int> used = q.used;
    std::sort(used.begin(), used.end());
    return used;
}

DrawQueue& Queue() {
    if (g_queue == nullptr) g_queue = new DrawQueue;
    return *g_queue;
}

void DrawQueueInto(Record* space, bool empty) {
    if (g_queue == nullptr) return;
    const SpaceSlot* slot = SlotOfSpace(space);
    const int background = slot != nullptr ? slot->background : kDefaultBackgroundColor;
    // Marks get colour 0 on every background except 0 itself, where they would not show.
    SetMarkColor(background != 0 ? 0 : kMarkOnDarkBackground);
    DrawQueue& q = *g_queue;
    // Links' handles go over everything the pass draws, the node symbols at their ends included.
    std::vector<Record*> marksLater;
    for (const int p : UsedInOrder(q)) {
        auto& list = q.lists[static_cast<std::size_t>(p)];
        // Backwards, so graphics queued A, B, C in one priority are drawn C, B, A.
        for (std::size_t i = list.size(); i-- > 0;)
            DrawGraphicObject(space, list[i], &marksLater);
        if (empty) list.clear();
    }
    if (empty) q.used.clear();
    for (Record* graphic : marksLater)
        DrawSelectionMarks(graphic);
}

} // namespace

void AllocDisplayScratch() {
    delete g_queue;
    g_queue = new DrawQueue;
    ResetGraphicIndexes();
    ForgetSelectionSpace(nullptr);
}

void FreeDisplayScratch() {
    delete g_queue;
    g_queue = nullptr;
    ResetGraphicIndexes();
    ForgetSelectionSpace(nullptr);
}

void QueueGraphicForDrawing(Record* graphic) {
    Record* element = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    if (element == nullptr) return;
    const int priority = RecGetInt(element, A_OBJAPP_PRIOR);
    if (priority < 0 || priority >= kDrawPriorityCount) return;
    DrawQueue& q = Queue();
    auto& list = q.lists[static_cast<std::size_t>(priority)];
    // Two graphics queued at priority 5 leave a single 5 in `used`. Duplicates are not filtered: a
    // graphic queued twice is drawn twice.
    if (list.empty()) q.used.push_back(priority);
    list.push_back(graphic);
}

void DrawQueuedGraphics(Record* space) {
    DrawQueueInto(space, true);
}

void DrawQueuedGraphicsKeep(Record* space) {
    DrawQueueInto(space, false);
}

void ClearDrawQueue() {
    if (g_queue == nullptr) return;
    for (int p : g_queue->used)
        g_queue->lists[static_cast<std::size_t>(p)].clear();
    g_queue->used.clear();
}

std::vector<Record*> QueuedGraphics() {
    std::vector<Record*> out;
    if (g_queue == nullptr) return out;
    for (const int p : UsedInOrder(*g_queue)) {
        const auto& list = g_queue->lists[static_cast<std::size_t>(p)];
        // Reversed to match the drawing. Queueing this result again as it stands flips each
        // priority: A, B comes out as B, A, which would then draw A first.
        out.insert(out.end(), list.rbegin(), list.rend());
    }
    return out;
}

bool AnyQueuedGraphic(bool (*test)(const Record*)) {
    if (g_queue == nullptr) return false;
    for (const int p : g_queue->used)
        for (const Record* g : g_queue->lists[static_cast<std::size_t>(p)])
            if (test(g)) return true;
    return false;
}

bool IsDrawQueueEmpty() {
    return g_queue == nullptr || g_queue->used.empty();
}

} // namespace vesk
