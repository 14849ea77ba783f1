// Copying a space, or chosen objects of it, to the clipboard as an enhanced metafile.
#include <algorithm>
#include <limits>
#include <vector>

#include "display/devices/window/window_device.h"
#include "display/interaction/display_selection.h"
#include "display/interaction/draw_queue.h"
#include "display/render/background_images.h"
#include "display/render/label_bounding_box.h"
#include "display/spaces/space_slots.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/list_registry.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kWithBackgroundImages = 2051;

// Walks the space's window records; the member chain may end in null or come back to its owner, so
// the loop stops at both.
Record* WindowRecordOfNumber(Record* space, int number) {
    for (Record* r = RecFirstMember(R_ESPACE_NUMFEN, space); r != nullptr && r != space;
         r = RecNextMember(R_ESPACE_NUMFEN, r))
        if (RecGetInt(r, A_NUMFEN_NUM) == number) return r;
    return nullptr;
}

// The object's graphic in a space (other than the default space) shown in window n.
Record* GraphicShownIn(void* object, int number) {
    // The handle is validated before it is cast and followed, since it comes straight from a
    // caller's list.
    Record* common = IsValidObjectHandle(object) != 0
                         ? GetObjectCommonRecord(static_cast<Record*>(object))
                         : nullptr;
    if (common == nullptr) return nullptr;
    for (Record* g = RecFirstMember(R_OBJAPP_OBJGRAPH, common); g != nullptr && g != common;
         g = RecNextMember(R_OBJAPP_OBJGRAPH, g)) {
        Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, g);
        if (space != nullptr && space != GetDefaultSpace() &&
            WindowRecordOfNumber(space, number) != nullptr)
            return g;
    }
    return nullptr;
}

Record* FirstWindowRecord(int number) {
    Record* head = RecTypeHead(T_NUMFEN);
    for (Record* r = RecFirstOfType(T_NUMFEN); r != nullptr && r != head;
         r = RecNextOfType(T_NUMFEN, r))
        if (RecGetInt(r, A_NUMFEN_NUM) == number) return r;
    return nullptr;
}

// Starts inside out, so the first Add sets both corners: after Add(3, 4) all of x0 and x1 are 3
// and y0 and y1 are 4. A box that received nothing still has x0 above x1, which CopyToClipboard
// recognises as having no area.
struct Box {
    double x0 = std::numeric_limits<double>::max(), y0 = x0;
    double x1 = -std::numeric_limits<double>::max(), y1 = x1;
    void Add(double x, double y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
};

// The graphics and their drawn labels.
Box BoxOf(const std::vector<Record*>& graphics) {
    Box box;
    for (Record* g : graphics) {
        // The shape is settled before the stored extents are read, as the four values below are
        // taken from the record without being computed here.
        SettleGraphicShape(g);
        box.Add(RecGetDouble(g, A_OBJGRAPH_XMIN), RecGetDouble(g, A_OBJGRAPH_YMIN));
        box.Add(RecGetDouble(g, A_OBJGRAPH_XMAX), RecGetDouble(g, A_OBJGRAPH_YMAX));
        ForEachMember(R_OBJGRAPH_TEXTEGRAPH, g, [&](Record* label) {
            // Labels with a non-zero status do not widen the box.
            if (RecGetInt(label, A_TEXTEGRAPH_STATUT) != 0) return;
            for (const Point& p : ComputeLabelBoundingBox(label))
                box.Add(p.x, p.y);
        });
    }
    return box;
}

// Takes the graphic when it is drawn in the space.
void Collect(Record* graphic, Record* space, std::vector<Record*>& out) {
    // Also takes null, so the result of GraphicInSpace can be passed in unchecked.
    if (graphic == nullptr || RecGetOwner(R_ESPACE_OBJGRAPH, graphic) != space ||
        GetGraphicStatus(graphic) != kGraphicDisplayed)
        return;
    out.push_back(graphic);
}

Record* GraphicInSpace(void* object, Record* space) {
    Record* common = IsValidObjectHandle(object) != 0
                         ? GetObjectCommonRecord(static_cast<Record*>(object))
                         : nullptr;
    if (common == nullptr) return nullptr;
    for (Record* g = RecFirstMember(R_OBJAPP_OBJGRAPH, common); g != nullptr && g != common;
         g = RecNextMember(R_OBJAPP_OBJGRAPH, g))
        if (RecGetOwner(R_ESPACE_OBJGRAPH, g) == space) return g;
    return nullptr;
}

// Finds the window record first, then its space, then the displayed graphics to copy, and only
// then opens the metafile. Each early return before the queue is filled leaves nothing to undo.
void CopyToClipboard(int number, FObjectList* list, int mode) {
    Record* numfen = nullptr;
    if (list != nullptr) {
        // With a list, its last object decides which space is copied; graphics that the other
        // objects have in different spaces are left out later by GraphicInSpace. An empty list
        // gives no window record and so no copy.
        ResultCell* last = FirstCell(list);
        while (last != nullptr && last->next != nullptr)
            last = last->next;
        Record* g = last != nullptr ? GraphicShownIn(last->value, number) : nullptr;
        numfen = g != nullptr ? WindowRecordOfNumber(RecGetOwner(R_ESPACE_OBJGRAPH, g), number)
                              : nullptr;
    } else {
        numfen = FirstWindowRecord(number);
    }
    Record* space = numfen != nullptr ? RecGetOwner(R_ESPACE_NUMFEN, numfen) : nullptr;
    if (space == nullptr) return;
    std::vector<Record*> collected;
    if (list == nullptr) {
        ForEachMember(R_ESPACE_OBJGRAPH, space, [&](Record* g) { Collect(g, space, collected); });
    } else {
        for (ResultCell* c = FirstCell(list); c != nullptr; c = c->next) {
            Collect(GraphicInSpace(c->value, space), space, collected);
            Record* object = static_cast<Record*>(c->value);
            // A listed arc brings along its patterns, which have graphics of their own and would
            // otherwise be missing from the picture.
            if (IsValidObjectHandle(object) != 0 && object->tag == T_ARC)
                ForEachMember(R_ARC_MOTIF, object, [&](Record* pattern) {
                    Collect(GraphicInSpace(pattern, space), space, collected);
                });
        }
    }
    if (collected.empty()) return;
    // Listed objects overlap in the picture as they do on the screen.
    QueueInChainOrder(space, collected);
    Box box;
    // Listed objects are always framed by their own extents, whatever the mode. A whole space is
    // framed by them only in mode 0, otherwise by the window bounds in its slot, where elements 0
    // and 1 are the x values and 2 and 3 the y values. Without a slot the box stays empty.
    if (mode == 0 || list != nullptr) {
        box = BoxOf(collected);
    } else if (const SpaceSlot* slot = SlotOfSpace(space)) {
        box.Add(slot->window[0], slot->window[2]);
        box.Add(slot->window[1], slot->window[3]);
    }
    // A box without area makes no picture.
    if (!(box.x0 < box.x1 && box.y0 < box.y1)) {
        // The graphics are already queued at this point and will not be drawn, so the queue is
        // emptied before leaving.
        ClearDrawQueue();
        return;
    }
    BeginMetafile(space, number, {}, box.x0, box.y0, box.x1, box.y1);
    // Images go into the metafile before the graphics, so that the graphics lie over them.
    if (mode == kWithBackgroundImages) DrawSpaceBackgroundImages(space);
    DrawQueuedGraphics(space);
    CopyMetafileToClipboard(space, {});
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FCopyToClipboard(int number, FObjectList* list, int mode) {
    RunExport(u"FCopyToClipboard", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.Check(number >= 1 && number <= 99, FERR_WINDOW_NUMBER)) return;
        const bool isList = list == nullptr || IsObjectList(list);
        if (!f.Check(isList, FERR_NO_SUCH_LIST)) return;
        // Every listed object must have a graphic in a space, other than the default one, that is
        // shown in this window; the first that has none ends the call before it is journalled.
        if (isList && list != nullptr)
            for (ResultCell* c = FirstCell(list); c != nullptr; c = c->next)
                if (!f.Check(GraphicShownIn(c->value, number) != nullptr, FERR_WINDOW_NUMBER))
                    return;
        f.Journal({JournalInt(number), JournalList(list), JournalInt(mode)});
        // Repeats the conditions given to Check above, so that wrong arguments cannot reach the
        // copy even if Check lets the call go on.
        if (number < 1 || number > 99 || !isList) return;
        CopyToClipboard(number, list, mode);
    });
}
