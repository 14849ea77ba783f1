/*
 * Runs display passes: for each space with a window, a filling step puts graphics on the erase
 * list or the draw queue, then the pass erases, draws and closes the device. Both lists are shared
 * with the selection code rather than passed as arguments, so filling must happen inside
 * RunDisplayPass. Subnets with a compaction node get their own filling step, which shows either
 * the node or the elements.
 */
#include "display/interaction/display_pass.h"

#include <vector>

#include "display/devices/device_dispatch.h"
#include "display/interaction/display_selection.h"
#include "display/interaction/draw_queue.h"
#include "display/render/background_images.h"
#include "display/spaces/spaces.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "store/call_frame.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr int kCompacted = 2080;

void EraseStatusFour(Record* space) {
    ForEachMember(R_ESPACE_OBJGRAPH, space, [](Record* g) {
        if (GetGraphicStatus(g) == kGraphicObsolete) PutOnEraseList(g);
    });
}

// Compacted, the elements' graphics are erased and the node's graphic is drawn; expanded, the
// elements are drawn and the node's graphic is taken away.
void FillCompacted(Record* space, Record* compactionNode, ResultCell* elements, int mode,
                   int compaction) {
    Record* nodeGraphic = nullptr;
    if (Record* common =
            compactionNode != nullptr ? RecGetOwner(R_OBJAPP_NOEUD, compactionNode) : nullptr)
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            if (RecGetOwner(R_ESPACE_OBJGRAPH, g) == space &&
                GetGraphicStatus(g) != kGraphicObsolete)
                nodeGraphic = g;
        });
    std::vector<Record*> toDraw;
    for (ResultCell* c = elements; c != nullptr; c = c->next) {
        auto* element = static_cast<Record*>(c->value);
        const bool visible = RecGetInt(element, A_OBJAPP_VISIB) == 1;
        ForEachMember(R_OBJAPP_OBJGRAPH, element, [&](Record* g) {
            if (RecGetOwner(R_ESPACE_OBJGRAPH, g) != space) return;
            const int s = GetGraphicStatus(g);
            if (compaction == kCompacted) {
                // These three statuses need no erasing. In this mode nothing is added to toDraw,
                // so the queue receives only the node's graphic.
                if (s != kGraphicNew && s != kGraphicHiddenOffScreen && s != kGraphicRefreshed)
                    PutOnEraseList(g);
                return;
            }
            switch (s) {
            case kGraphicDisplayed:
                // An unchanged graphic is drawn again only in a full redraw, which clears it along
                // with the rest of the space.
                if (mode == kFullRedraw) toDraw.push_back(g);
                break;
            case kGraphicHidden:
            case kGraphicModified:
                // The old drawing goes in either case, but the graphic comes back only if its
                // element is visible.
                PutOnEraseList(g);
                if (visible) toDraw.push_back(g);
                break;
            case kGraphicNew:
            case kGraphicRefreshed:
                toDraw.push_back(g);
                break;
            case kGraphicHiddenOffScreen:
                if (visible) toDraw.push_back(g);
                break;
            default:
                break;
            }
        });
    }
    QueueInChainOrder(space, toDraw);
    if (nodeGraphic != nullptr) {
        if (compaction == kCompacted) {
            Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, nodeGraphic);
            if (RecGetInt(common, A_OBJAPP_VISIB) == 1) QueueGraphicForDrawing(nodeGraphic);
        } else {
            // A node graphic that is new or refreshed needs only a change of status. One already
            // hidden off screen is left as it is, and any other must be erased.
            const int s = GetGraphicStatus(nodeGraphic);
            if (s == kGraphicNew || s == kGraphicRefreshed)
                RecSetInt(nodeGraphic, A_OBJGRAPH_STATUT, kGraphicHiddenOffScreen);
            else if (s != kGraphicHiddenOffScreen)
                PutOnEraseList(nodeGraphic);
        }
    }
    if (compaction != kCompacted) EraseStatusFour(space);
}

} // namespace

bool SpaceHasWindow(const Record* space) {
    return FirstMemberOrNull(R_ESPACE_NUMFEN, const_cast<Record*>(space)) != nullptr;
}

// The order matters: filling decides what to erase, and erasing comes before the queue is drawn so
// that it cannot wipe out the new drawing.
void RunDisplayPass(Record* space, int mode, const std::function<void()>& fill) {
    if (!SpaceHasWindow(space)) return;
    BeginDeviceDrawing(space);
    fill();
    if (mode == kFullRedraw) {
        // The whole space is redrawn, so erasing single graphics would be wasted work and the list
        // is dropped.
        FreeEraseList();
        MarkSpaceForRedraw(space);
        DrawSpaceBackgroundImages(space);
    } else if (PassPaintsOverDrawing(space)) {
        RedrawOverClearedSpace(space);
    } else {
        EraseListedAndFree(space);
    }
    DrawQueuedGraphics(space);
    EndDeviceDrawing(space);
}

void ForEachDisplaySpace(const std::function<void(Record*)>& fn) {
    Record* head = RecTypeHead(T_ESPACE);
    Record* fallback = GetDefaultSpace();
    // The next space is read before fn runs, and the default space is passed over.
    for (Record* s = RecFirstOfType(T_ESPACE); s != nullptr && s != head;) {
        Record* next = RecNextOfType(T_ESPACE, s);
        if (s != fallback) fn(s);
        s = next;
    }
}

void DisplaySubnetInSpaces(Record* subnet, Record* space, ResultCell* elements, int mode,
                           int compaction) {
    // A subnet without a compaction node goes through the ordinary selection, where the compaction
    // mode plays no part. The element list stays the caller's to free, since each pass reads it
    // again.
    Record* compactionNode = FirstMemberOrNull(R_SOUSRESEAU_NOEUD, subnet);
    auto pass = [&](Record* s) {
        RunDisplayPass(s, mode, [&] {
            if (compactionNode == nullptr)
                SelectSpaceGraphicsToRedraw(s, elements, mode);
            else
                FillCompacted(s, compactionNode, elements, mode, compaction);
        });
    };
    if (space != nullptr) {
        pass(space);
        return;
    }
    ForEachDisplaySpace([&](Record* s) {
        if (SpaceShowsSubnet(s, subnet)) pass(s);
    });
}

} // namespace vesk
