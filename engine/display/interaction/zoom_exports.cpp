// Zooming a space onto a box, back to its extent, and back to its first display.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <vector>

#include "display/devices/device_dispatch.h"
#include "display/devices/window/window_device.h"
#include "display/interaction/display_selection.h"
#include "display/interaction/draw_queue.h"
#include "display/interaction/graphic_index.h"
#include "display/render/background_images.h"
#include "display/render/link_graphics.h"
#include "display/spaces/projection.h"
#include "display/spaces/spaces.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kStandardZoom = 2056;
constexpr int kNoScaleZoom = 2057;

// A link whose drawing depends on symbol sizes: through its patterns, its ports or its ends
// clipped at the node symbols.
bool LinkHangsOnSymbolSize(Record* link) {
    return FirstMemberOrNull(R_ARC_MOTIF, link) != nullptr || RecGetInt(link, A_ARC_PORIG) != 0 ||
           RecGetInt(link, A_ARC_PEXT) != 0 || DefaultInt(FSymbolClipping) == 1;
}

// Rebuilds what hangs on symbol size: a link (every one, or those that depend on symbol
// sizes) not owned by another element, a flag's place, a relater.
void RebuildScaled(Record* common, Record* space, bool everyLink) {
    Record* specific = GetObjectSpecificRecord(common);
    if (specific == nullptr) return;
    switch (specific->tag) {
    case T_ARC:
        if (RecGetOwner(R_OBJAPP_OBJAPP, common) == nullptr &&
            (everyLink || LinkHangsOnSymbolSize(specific)))
            RebuildLinkGraphics(specific, space);
        break;
    case T_DRAPEAU:
        UpdateFlagPosition(specific, space);
        break;
    case T_TRAITUNION:
        RebuildRelaterGraphic(specific, space);
        break;
    default:
        break;
    }
}

void QueueElementGraphics(const std::vector<Record*>& elements, Record* space) {
    for (Record* common : elements)
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            if (RecGetOwner(R_ESPACE_OBJGRAPH, g) == space &&
                GetGraphicStatus(g) != kGraphicObsolete)
                QueueGraphicForDrawing(g);
        });
}

void ClearCollected(const std::vector<Record*>& elements) {
    for (Record* common : elements)
        RecSetInt(common, A_OBJAPP_TAG, 0);
}

bool IsOnScreen(int status) {
    return status == kGraphicDisplayed || status == kGraphicModified || status == kGraphicRefreshed;
}

// Every drawn graphic becomes one to draw; the elements of those on or due on the screen.
std::vector<Record*> CollectShown(Record* space) {
    std::vector<Record*> out;
    ForEachMember(R_ESPACE_OBJGRAPH, space, [&](Record* g) {
        const int s = GetGraphicStatus(g);
        if (s == kGraphicDisplayed) RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicNew);
        if (!IsOnScreen(s)) return;
        Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, g);
        if (common == nullptr || RecGetInt(common, A_OBJAPP_TAG) != 0) return;
        RecSetInt(common, A_OBJAPP_TAG, 1);
        out.push_back(common);
    });
    ClearCollected(out);
    return out;
}

// Writes a zoom's scale fields. Before a scale field changes, the space is walked for the owed
// link symbols the old scale shapes, which are built then (graph/graphic_symbol.cpp); once such
// a walk built and deferred nothing, no owed symbol of the space hangs on the scale, and the
// zoom's next changes, with no symbol built or deferred since, need no walk of their own.
class ScaleWrites {
  public:
    explicit ScaleWrites(Record* space) : space_(space) {}

    void Set(int attr, double value) {
        if (RecGetDouble(space_, attr) == value) return;
        if (settled_ && LinkSymbolWork() == work_) {
            RecSetDoubleUnnoticed(space_, attr, value);
            return;
        }
        work_ = LinkSymbolWork();
        RecSetDouble(space_, attr, value);
        settled_ = LinkSymbolWork() == work_;
    }
    void Scale(int attr, double factor) { Set(attr, RecGetDouble(space_, attr) * factor); }
    void PrecisionFrom(const SpaceRect& box) {
        Set(A_ESPACE_PRECISION, 0.01 * std::min(box[1] - box[0], box[3] - box[2]));
    }
    // The caller walked the space as a change's notice does, from the work count `work`.
    void Walked(std::uint64_t work) {
        work_ = work;
        settled_ = LinkSymbolWork() == work;
    }

  private:
    Record* space_;
    bool settled_ = false;
    std::uint64_t work_ = 0;
};

// What the zoom may have to do with the space's graphics: draw some again, or mark some for the
// redraw (MarkSpaceForRedraw acts on graphics shown, hidden, modified or obsolete). Only a space
// whose index is not made yet (a net fitted before its first display) is summed up: making the
// index there would cost more than the rest of the zoom and find nothing on the screen.
struct GraphicsToZoom {
    bool mayShow = true;
    bool toMark = true;

    void Add(const Record* graphic) {
        const int status = GetGraphicStatus(graphic);
        if (IsOnScreen(status))
            mayShow = toMark = true;
        else if (status == kGraphicHidden || status == kGraphicObsolete)
            toMark = true;
    }
};

GraphicsToZoom SumUp(Record* space) {
    GraphicsToZoom found{false, false};
    for (Record* g = FirstMemberOrNull(R_ESPACE_OBJGRAPH, space);
         g != nullptr && g != space && !found.mayShow; g = RecNextMember(R_ESPACE_OBJGRAPH, g))
        found.Add(g);
    return found;
}

// The walk before a zoom changes the scale: it builds the owed link symbols the old scale shapes,
// as the first change's notice would, and sums up a space without an index on the way, so that
// the zoom walks the space once.
GraphicsToZoom WalkBeforeZoom(Record* space, ScaleWrites& scale) {
    const bool indexed = HasGraphicIndex(space);
    GraphicsToZoom found{indexed, indexed};
    const bool every = ScaleShapesEveryOwedSymbol();
    const std::uint64_t work = LinkSymbolWork();
    for (Record* g = FirstMemberOrNull(R_ESPACE_OBJGRAPH, space); g != nullptr && g != space;
         g = RecNextMember(R_ESPACE_OBJGRAPH, g)) {
        if (ScaleShapesOwedSymbol(g, every)) GraphicSymbol(g);
        if (!found.mayShow) found.Add(g);
    }
    scale.Walked(work);
    // A symbol built on the way may have changed what was summed up before it.
    if (!indexed && LinkSymbolWork() != work) found = SumUp(space);
    return found;
}

// Symbols back to their world size: every link, flag and relater of the space rebuilt.
void RebuildAllScaled(Record* space) {
    ForEachMember(R_ESPACE_OBJGRAPH, space, [&](Record* g) {
        if (GetGraphicStatus(g) == kGraphicObsolete) return;
        if (Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, g)) RebuildScaled(common, space, true);
    });
}

void ShowAgain(Record* space, const std::vector<Record*>& collected, bool resetWindow) {
    MarkSpaceForRedraw(space);
    QueueElementGraphics(collected, space);
    if (resetWindow) {
        if (SpaceSlot* slot = SlotOfSpace(space)) slot->window = SpaceExtent(space);
        RecSetInt(space, A_ESPACE_ZOOME, 0);
    }
    BeginDeviceDrawing(space);
    DrawSpaceBackgroundImages(space);
    if (!collected.empty()) DrawQueuedGraphics(space);
    ClearDrawQueue();
    EndDeviceDrawing(space);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FZoomIn(void* space, double xmin, double xmax, double ymin, double ymax,
                                 ...) {
    va_list args;
    va_start(args, ymax);
    const int code = va_arg(args, int);
    const int mode = code == FZoomMode ? va_arg(args, int) : kStandardZoom;
    va_end(args);
    RunExport(u"FZoomIn", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckFinite({xmin, xmax, ymin, ymax})) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        f.Journal({JournalObject(space), JournalDouble(xmin), JournalDouble(xmax),
                   JournalDouble(ymin), JournalDouble(ymax), JournalInt(code)});
        if (!f.Check(mode == kStandardZoom || mode == kNoScaleZoom, FERR_ZOOM_MODE)) return;
        auto* s = static_cast<Record*>(space);
        SpaceSlot* slot = IsRecordOfType(T_ESPACE, s) ? SlotOfSpace(s) : nullptr;
        if (slot == nullptr) return;
        SpaceRect box{std::min(xmin, xmax), std::max(xmin, xmax), std::min(ymin, ymax),
                      std::max(ymin, ymax)};
        const SpaceRect old = slot->window;
        const double w = old[1] - old[0];
        const double h = old[3] - old[2];
        const double rx = (box[1] - box[0]) / w;
        const double ry = (box[3] - box[2]) / h;
        // A box without extent zooms onto nothing: its ratio would divide by zero later.
        if (!f.Check(rx > 0 && ry > 0, FERR_ZOOM_COORDINATES) || !(rx > 0 && ry > 0)) return;
        double r = rx;
        if (ry > rx) {
            const double c = (box[0] + box[1]) / 2;
            box[0] = c - w * ry / 2;
            box[1] = c + w * ry / 2;
            r = ry;
        } else if (ry < rx) {
            const double c = (box[2] + box[3]) / 2;
            box[2] = c - h * rx / 2;
            box[3] = c + h * rx / 2;
        }
        RecSetInt(s, A_ESPACE_ZOOME, 1);
        ScaleWrites scale(s);
        const GraphicsToZoom graphics = WalkBeforeZoom(s, scale);
        const std::uint64_t graphicsAtWalk = g_graphicChanges;
        bool rebuild = true;
        if (mode == kNoScaleZoom) {
            scale.Scale(A_ESPACE_TAILLEFIG, r);
            scale.Scale(A_ESPACE_ZOOML, r);
        } else {
            scale.Set(A_ESPACE_ZOOMP, RecGetDouble(s, A_ESPACE_ZOOMP) / r);
            const bool inside =
                box[0] >= old[0] && box[1] <= old[1] && box[2] >= old[2] && box[3] <= old[3];
            rebuild = RecGetDouble(s, A_ESPACE_ZOOML) != 1.0 && !inside;
        }
        const double m = 2 * RecGetDouble(s, A_ESPACE_TAILLEFIG);
        std::vector<Record*> near;
        if (graphics.mayShow)
            CollectGraphicsInBox(s, {box[0] - m, box[1] + m, box[2] - m, box[3] + m}, near);
        std::vector<Record*> collected;
        for (Record* g : near) {
            if (!IsOnScreen(GetGraphicStatus(g))) continue;
            if (!rebuild) {
                QueueGraphicForDrawing(g);
                continue;
            }
            Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, g);
            if (common == nullptr || RecGetInt(common, A_OBJAPP_TAG) != 0) continue;
            RecSetInt(common, A_OBJAPP_TAG, 1);
            collected.push_back(common);
        }
        ClearCollected(collected);
        scale.PrecisionFrom(box);
        if (rebuild) {
            for (Record* common : collected)
                RebuildScaled(common, s, false);
            QueueElementGraphics(collected, s);
        }
        // With nothing for the mark found by the walk and no graphic changed since, the mark
        // would only clear the background.
        if (graphics.toMark || g_graphicChanges != graphicsAtWalk)
            MarkSpaceForRedraw(s);
        else
            ClearSpaceBackground(s);
        slot->window = box;
        // A fit before the first display draws nothing: the window's backing is left to that
        // display, which fills it anyway.
        if (IsDrawQueueEmpty() && GetDeviceSelector() == kWindowDevice &&
            !ShowsBackgroundImages(s) && ProjectBeforeFirstDrawing(s))
            return;
        BeginDeviceDrawing(s);
        DrawSpaceBackgroundImages(s);
        DrawQueuedGraphics(s);
        EndDeviceDrawing(s);
    });
}

extern "C" VESK_API void FZoomOut(void* space) {
    RunExport(u"FZoomOut", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        auto* s = static_cast<Record*>(space);
        if (!f.Check(!IsRecordOfType(T_ESPACE, s) || RecGetInt(s, A_ESPACE_ZOOME) != 0,
                     FERR_ZOOM_IN))
            return;
        f.Journal({JournalObject(space)});
        if (!IsRecordOfType(T_ESPACE, s) || RecGetInt(s, A_ESPACE_ZOOME) == 0) return;
        const std::vector<Record*> collected = CollectShown(s);
        ScaleWrites scale(s);
        scale.PrecisionFrom(SpaceExtent(s));
        scale.Set(A_ESPACE_ZOOMP, 1.0);
        const double zoomL = RecGetDouble(s, A_ESPACE_ZOOML);
        if (zoomL != 1.0) {
            scale.Set(A_ESPACE_TAILLEFIG, RecGetDouble(s, A_ESPACE_TAILLEFIG) / zoomL);
            scale.Set(A_ESPACE_ZOOML, 1.0);
            RebuildAllScaled(s);
        }
        ShowAgain(s, collected, true);
    });
}

extern "C" VESK_API void FResetSpace(void* space) {
    RunExport(u"FResetSpace", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        auto* s = static_cast<Record*>(space);
        if (!IsRecordOfType(T_ESPACE, s) || RecGetDouble(s, A_ESPACE_TAILLEFIGINI) == 0) return;
        f.Journal({JournalObject(space)});
        const std::vector<Record*> collected = CollectShown(s);
        const bool zoomed = RecGetInt(s, A_ESPACE_ZOOME) != 0;
        ScaleWrites scale(s);
        if (zoomed) {
            scale.PrecisionFrom(SpaceExtent(s));
            scale.Set(A_ESPACE_ZOOMP, 1.0);
        }
        RecSetDouble(s, A_ESPACE_TAILLETEXTE, RecGetDouble(s, A_ESPACE_TAILLETEXTEINI));
        const double first = RecGetDouble(s, A_ESPACE_TAILLEFIGINI);
        if (RecGetDouble(s, A_ESPACE_ZOOML) != 1.0 ||
            RecGetDouble(s, A_ESPACE_TAILLEFIG) != first) {
            scale.Set(A_ESPACE_TAILLEFIG, first);
            scale.Set(A_ESPACE_ZOOML, 1.0);
            RebuildAllScaled(s);
        }
        ShowAgain(s, collected, zoomed);
    });
}
