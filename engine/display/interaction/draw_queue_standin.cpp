/*
 * Draws graphics from one flat list, first queued first, without regard to element priority or the
 * space passed in.
 */
#include "display/interaction/draw_queue_standin.h"

#include <vector>

#include "display/devices/device_dispatch.h"
#include "display/render/symbol_drawing.h"
#include "graph/graphic_status_chain.h"
#include "graph/transform.h"
#include "store/store.h"

namespace vesk {
namespace {

std::vector<Record*>& Queue() {
    static std::vector<Record*> queue;
    return queue;
}

} // namespace

void QueueGraphicForDrawing(Record* graphic) {
    if (graphic != nullptr) Queue().push_back(graphic);
}

void DrawQueuedGraphics(Record*) {
    std::vector<Record*> queue;
    // The swap empties the shared queue before drawing starts, so a graphic queued meanwhile waits
    // for the next call and cannot invalidate the loop's iterators.
    queue.swap(Queue());
    for (Record* g : queue) {
        DrawSymbolItems(RecGetOwner(R_FIGURINE_OBJGRAPH, g), GetElementTransform(g), 0);
        ForEachMember(R_OBJGRAPH_TEXTEGRAPH, g,
                      [](Record* label) { DrawLabelText(label, IdentityTransform()); });
    }
}

} // namespace vesk

namespace vesk {

void ClearDrawQueue() {
    Queue().clear();
}

} // namespace vesk
