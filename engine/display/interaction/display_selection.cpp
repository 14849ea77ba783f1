#include "display/interaction/display_selection.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "display/devices/device_dispatch.h"
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "display/interaction/draw_queue.h"
#include "display/interaction/graphic_index.h"
#include "display/interaction/space_redraw.h"
#include "display/render/background_images.h"
#include "display/render/renderer.h"
#include "graph/geometry.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/query/collect_dependants.h"
#include "graph/transform.h"
#include "store/list_registry.h"
#include "store/object_state.h"
#include "store/store.h"

namespace vesk {
namespace {

ResultCell* g_eraseList = nullptr;

Record* CommonOf(const void* object) {
    auto* r = static_cast<Record*>(const_cast<void*>(object));
    if (r == nullptr) return nullptr;
    return r->tag == T_OBJAPP ? r : GetObjectCommonRecord(r);
}

Record* NetOf(const Record* common) {
    return RecGetOwner(R_RESEAU_OBJAPP, common);
}

bool InSubnet(const Record* common, const Record* subnet) {
    bool found = false;
    ForEachMember(R_OBJAPP_ELTSSRES, const_cast<Record*>(common), [&](Record* e) {
        found = found || subnet == nullptr || RecGetOwner(R_SOUSRESEAU_ELTSSRES, e) == subnet;
    });
    return found;
}

template <class Fn> void ForEachNetElement(Record* net, Fn fn) {
    if (net != nullptr) {
        ForEachMember(R_RESEAU_OBJAPP, net, fn);
        return;
    }
    Record* head = RecTypeHead(T_OBJAPP);
    for (Record* e = RecFirstOfType(T_OBJAPP); e != nullptr && e != head;) {
        Record* next = RecNextOfType(T_OBJAPP, e);
        fn(e);
        e = next;
    }
}

template <class Fn> void ForEachSubnetElement(Record* subnet, Fn fn) {
    if (subnet != nullptr) {
        ForEachMember(R_SOUSRESEAU_ELTSSRES, subnet,
                      [&](Record* e) { fn(RecGetOwner(R_OBJAPP_ELTSSRES, e)); });
        return;
    }
    ForEachNetElement(nullptr, [&](Record* e) {
        if (InSubnet(e, nullptr)) fn(e);
    });
}

void Collect(Record* common, int mode, ResultCell** list) {
    if (common != nullptr && RecGetInt(common, A_OBJAPP_TAG) == 0)
        CollectDependentObjects(common, mode, list);
}

// Walks the list's object codes; `in` tells whether an element belongs to the net or subnet
// asked for, `all` walks all of its elements.
template <class In, class All>
ResultCell* CollectNamed(const AttrList& list, int mode, bool* named, In in, All all) {
    ResultCell* out = nullptr;
    *named = false;
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted || e.count == 0) continue;
        const void* value = e.values[0].p;
        switch (e.code) {
        case kObjectsListCode:
            *named = true;
            if (!IsObjectList(value)) break;
            for (FListCell* c = static_cast<const FObjectList*>(value)->first; c != nullptr;
                 c = c->next) {
                Record* common = CommonOf(c->value);
                if (common != nullptr && in(common)) Collect(common, mode, &out);
            }
            break;
        case kObjectCode: {
            *named = true;
            Record* common = CommonOf(value);
            if (common != nullptr && in(common)) Collect(common, mode, &out);
            break;
        }
        case kGroupCode: {
            *named = true;
            auto* group = static_cast<Record*>(const_cast<void*>(value));
            if (group == nullptr || group->tag != T_CLASSE) break;
            if (RecGetInt(group, A_CLASSE_PREDEF) == 1) {
                const int kind = RecGetInt(group, A_CLASSE_TYPECL);
                all([&](Record* common) {
                    if (RecGetInt(common, A_OBJAPP_TYPEAPP) == kind) Collect(common, mode, &out);
                });
            } else {
                ForEachMember(R_CLASSE_ELTCLASSE, group, [&](Record* m) {
                    Record* common = RecGetOwner(R_OBJAPP_ELTCLASSE, m);
                    if (common != nullptr && in(common)) Collect(common, mode, &out);
                });
            }
            break;
        }
        default:
            break;
        }
    }
    if (*named) ClearObjectTags(out);
    return out;
}

bool IsNode(const Record* graphic) {
    return RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH) == T_NOEUD;
}

bool IsDrawing(const Record* graphic) {
    return RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH) == T_HABILLAGE;
}

// The box a changed graphic damages: a node's reaches twice its size around it.
SpaceRect DamagedBox(const Record* g) {
    SettleGraphicShape(g);
    SpaceRect b{RecGetDouble(g, A_OBJGRAPH_XMIN), RecGetDouble(g, A_OBJGRAPH_XMAX),
                RecGetDouble(g, A_OBJGRAPH_YMIN), RecGetDouble(g, A_OBJGRAPH_YMAX)};
    if (IsNode(g)) {
        const double w = b[1] - b[0], h = b[3] - b[2];
        b[0] -= 2 * w, b[1] += 2 * w, b[2] -= 2 * h, b[3] += 2 * h;
    }
    return b;
}

// Where a graphic in the draw queue will be drawn: the box of its symbol at its new place for
// the kinds placed at a point, the bounds it keeps otherwise.
SpaceRect DrawnBox(const Record* g) {
    SettleGraphicShape(g);
    SpaceRect b{RecGetDouble(g, A_OBJGRAPH_XMIN), RecGetDouble(g, A_OBJGRAPH_XMAX),
                RecGetDouble(g, A_OBJGRAPH_YMIN), RecGetDouble(g, A_OBJGRAPH_YMAX)};
    const int kind = RecGetInt(g, A_OBJGRAPH_TYPEGRAPH);
    const bool placed =
        kind == T_NOEUD || kind == T_DRAPEAU || kind == T_HABILLAGE || kind == T_POINTOBJET;
    if (!placed || GetGraphicStatus(g) == kGraphicDisplayed ||
        GraphicSymbol(const_cast<Record*>(g)) == nullptr)
        return b;
    const Box placedBox = GetSymbolBoxOfGraphic(g, GetElementTransform(g));
    return {placedBox.xmin, placedBox.xmax, placedBox.ymin, placedBox.ymax};
}

int PriorityOf(const Record* g) {
    const Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, const_cast<Record*>(g));
    return common != nullptr ? RecGetInt(common, A_OBJAPP_PRIOR) : -1;
}

// A higher priority is drawn above. Within one priority the newer graphic lies above, but
// graphics of one priority are not drawn again for each other: a chain of links or of touching
// symbols, made one after the other, would otherwise be drawn again end to end after every edit.
bool DrawnAbove(const Record* upper, const Record* lower) {
    return PriorityOf(upper) > PriorityOf(lower);
}

// Puts graphics of the space in the order of its chain, newest first. A space whose index is
// not made yet is walked along its chain rather than ranked, which would make the index.
void OrderAlongTheChain(Record* space, std::vector<Record*>& graphics) {
    if (graphics.size() < 2) return;
    if (HasGraphicIndex(space)) {
        SortGraphicsNewestFirst(graphics);
        return;
    }
    const std::unordered_set<Record*> wanted(graphics.begin(), graphics.end());
    graphics.clear();
    ForEachMember(R_ESPACE_OBJGRAPH, space, [&](Record* g) {
        if (wanted.contains(g)) graphics.push_back(g);
    });
}

// An incremental pass paints only what it erases and draws; a drawn graphic it paints over
// must be drawn again, or the change covers it until the next whole redraw. Queued: every
// drawn graphic (not a drawing) that an erased one's damaged box meets, and, over and over,
// every drawn graphic that meets what is queued and lies above it.
void QueuePaintedOver(Record* space) {
    // Only a drawn graphic is painted over: in a space where none is drawn yet (a first
    // display), there is nothing to look for.
    if (!MayHaveDrawnGraphics(space)) return;
    std::vector<Record*> work = QueuedGraphics();
    std::unordered_set<Record*> queued(work.begin(), work.end());
    std::vector<Record*> near;
    bool added = false;
    auto queue = [&](Record* g) {
        if (GetGraphicStatus(g) != kGraphicDisplayed || !queued.insert(g).second) return;
        const int priority = PriorityOf(g);
        if (priority < 0 || priority >= kDrawPriorityCount) return;
        QueueGraphicForDrawing(g);
        work.push_back(g);
        added = true;
    };
    for (ResultCell* c = g_eraseList; c != nullptr; c = c->next) {
        auto* erased = static_cast<Record*>(c->value);
        if (erased == nullptr) continue;
        near.clear();
        CollectGraphicsInBox(space, DamagedBox(erased), near);
        for (Record* g : near)
            if (!IsDrawing(g)) queue(g);
    }
    while (!work.empty()) {
        Record* lower = work.back();
        work.pop_back();
        near.clear();
        CollectGraphicsInBox(space, DrawnBox(lower), near);
        for (Record* g : near)
            if (DrawnAbove(g, lower)) queue(g);
    }
    // What was added came after the rest: all of it again, in the order of the chain.
    if (!added) return;
    std::vector<Record*> all = QueuedGraphics();
    ClearDrawQueue();
    QueueInChainOrder(space, all);
}

bool IsZoomed(const Record* space) {
    return RecGetInt(space, A_ESPACE_ZOOME) != 0;
}

template <class Fn> void ForEachGraphicOfElementIn(Record* common, const Record* space, Fn fn) {
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        if (RecGetOwner(R_ESPACE_OBJGRAPH, g) == space) fn(g);
    });
}

void SelectChanged(Record* space, int mode) {
    std::vector<Record*> work;
    CollectGraphicsToWork(space, work);
    bool damaged = false;
    SpaceRect area{};
    if (mode != kFullRedraw) {
        for (Record* g : work) {
            const int s = GetGraphicStatus(g);
            if (s != kGraphicHidden && s != kGraphicModified && s != kGraphicObsolete) continue;
            PutOnEraseList(g);
            const SpaceRect b = DamagedBox(g);
            if (!damaged) {
                area = b;
                damaged = true;
            } else {
                area = {std::min(area[0], b[0]), std::max(area[1], b[1]), std::min(area[2], b[2]),
                        std::max(area[3], b[3])};
            }
        }
    }
    const bool zoomed = IsZoomed(space);
    const SpaceRect zone = zoomed ? VisibleZone(space) : SpaceRect{};
    auto consider = [&](Record* g) {
        switch (GetGraphicStatus(g)) {
        case kGraphicNew:
        case kGraphicModified:
            QueueGraphicForDrawing(g);
            break;
        case kGraphicDisplayed:
            if (mode != kFullRedraw) {
                if (!IsDrawing(g) && damaged && GraphicMeets(g, area)) QueueGraphicForDrawing(g);
                break;
            }
            [[fallthrough]];
        case kGraphicRefreshed:
            if (!zoomed || GraphicMeets(g, zone)) QueueGraphicForDrawing(g);
            break;
        default:
            break;
        }
    };
    if (mode == kFullRedraw) {
        ForEachMember(R_ESPACE_OBJGRAPH, space, consider);
        return;
    }
    // The graphics asking for work and the drawn ones in the damaged area, in chain order.
    std::vector<Record*> near;
    if (damaged) CollectGraphicsInBox(space, area, near);
    std::vector<Record*> all;
    all.reserve(work.size() + near.size());
    std::merge(work.begin(), work.end(), near.begin(), near.end(), std::back_inserter(all),
               [](Record* a, Record* b) { return GraphicRank(a) > GraphicRank(b); });
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (Record* g : all)
        consider(g);
    QueuePaintedOver(space);
}

// An incremental pass's choice for one graphic asking for work: whether it is to be drawn.
bool SelectChange(Record* g) {
    switch (GetGraphicStatus(g)) {
    case kGraphicHidden:
        PutOnEraseList(g);
        return false;
    case kGraphicNew:
    case kGraphicRefreshed:
        return true;
    case kGraphicModified:
        PutOnEraseList(g);
        return true;
    default:
        return false;
    }
}

// A whole redraw's choice: every graphic shown (in a zoomed space, those in sight) and the ones
// that `asked` says are to be drawn, queued along the chain in one walk.
template <class Asked> void QueueWholeSpace(Record* space, Asked asked) {
    const bool zoomed = IsZoomed(space);
    const SpaceRect zone = zoomed ? VisibleZone(space) : SpaceRect{};
    ForEachMember(R_ESPACE_OBJGRAPH, space, [&](Record* g) {
        const int s = GetGraphicStatus(g);
        if ((s == kGraphicDisplayed || s == kGraphicRefreshed) &&
            (!zoomed || GraphicMeets(g, zone)))
            QueueGraphicForDrawing(g);
        else if ((s == kGraphicNew || s == kGraphicModified || s == kGraphicRefreshed) && asked(g))
            QueueGraphicForDrawing(g);
    });
}

void SelectElements(Record* space, ResultCell* elements, int mode) {
    std::vector<Record*> asked;
    for (ResultCell* c = elements; c != nullptr; c = c->next)
        ForEachGraphicOfElementIn(static_cast<Record*>(c->value), space, [&](Record* g) {
            const int s = GetGraphicStatus(g);
            if (s == kGraphicNew || s == kGraphicModified || s == kGraphicRefreshed ||
                (s == kGraphicHidden && mode != kFullRedraw))
                asked.push_back(g);
        });
    if (mode == kFullRedraw) {
        const std::unordered_set<Record*> listed(asked.begin(), asked.end());
        QueueWholeSpace(space, [&](Record* g) { return listed.contains(g); });
        return;
    }
    // Taken along the chain, as the pass over every element of a net takes them.
    OrderAlongTheChain(space, asked);
    for (Record* g : asked)
        if (SelectChange(g)) QueueGraphicForDrawing(g);
    std::vector<Record*> work;
    CollectGraphicsToWork(space, work);
    for (Record* g : work)
        if (GetGraphicStatus(g) == kGraphicObsolete) PutOnEraseList(g);
    QueuePaintedOver(space);
}

// The element of the net that the graphic shows; null for another net's.
Record* ElementInNet(Record* g, Record* net) {
    Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, g);
    return common != nullptr && NetOf(common) == net ? common : nullptr;
}

bool AsksForWork(int status) {
    return status != kGraphicDisplayed && status != kGraphicHiddenOffScreen;
}

// SelectElements over every element of the net, incremental, without listing them: only the
// graphics that ask for work can be erased or drawn, taken along the space's chain as a whole
// redraw takes them; the obsolete ones are erased after the rest, newest first.
void SelectNetChanges(Record* space, Record* net) {
    if (!HasGraphicIndex(space)) {
        // Mostly a space about to be shown the first time: read along its chain, without
        // making its index or listing its graphics.
        bool drawn = false;
        std::vector<Record*> obsolete;
        ForEachMember(R_ESPACE_OBJGRAPH, space, [&](Record* g) {
            const int s = GetGraphicStatus(g);
            if (!AsksForWork(s))
                drawn = true;
            else if (s == kGraphicObsolete)
                obsolete.push_back(g);
            else if (ElementInNet(g, net) != nullptr && SelectChange(g))
                QueueGraphicForDrawing(g);
        });
        for (Record* g : obsolete)
            PutOnEraseList(g);
        // Only a drawn graphic can be painted over.
        if (drawn) QueuePaintedOver(space);
        return;
    }
    std::vector<Record*> work;
    CollectGraphicsToWork(space, work);
    for (Record* g : work)
        if (GetGraphicStatus(g) != kGraphicObsolete && ElementInNet(g, net) != nullptr &&
            SelectChange(g))
            QueueGraphicForDrawing(g);
    for (Record* g : work)
        if (GetGraphicStatus(g) == kGraphicObsolete) PutOnEraseList(g);
    QueuePaintedOver(space);
}

} // namespace

void SelectNetGraphicsToRedraw(Record* space, Record* net, int mode) {
    if (mode != kFullRedraw) {
        SelectNetChanges(space, net);
        return;
    }
    QueueWholeSpace(space, [&](Record* g) { return ElementInNet(g, net) != nullptr; });
}

void QueueInChainOrder(Record* space, std::vector<Record*>& graphics) {
    OrderAlongTheChain(space, graphics);
    for (Record* g : graphics)
        QueueGraphicForDrawing(g);
}

ResultCell*& EraseList() {
    return g_eraseList;
}

void PutOnEraseList(Record* graphic) {
    g_eraseList = PrependResult(graphic, g_eraseList);
}

bool IsEraseListEmpty() {
    return g_eraseList == nullptr;
}

void FreeEraseList() {
    FreeResultList(g_eraseList);
    g_eraseList = nullptr;
}

void EraseListedAndFree(Record* space) {
    if (g_eraseList != nullptr) EraseListedGraphics(space);
    FreeEraseList();
}

ResultCell* CollectNamedDisplayObjects(Record* net, int mode, const AttrList& list, bool* named) {
    return CollectNamed(
        list, mode, named, [&](Record* common) { return net == nullptr || NetOf(common) == net; },
        [&](auto fn) { ForEachNetElement(net, fn); });
}

ResultCell* CollectNetDisplayObjects(Record* net, int mode, const AttrList& list, bool* named) {
    ResultCell* out = CollectNamedDisplayObjects(net, mode, list, named);
    if (*named || net == nullptr) return out;
    ForEachMember(R_RESEAU_OBJAPP, net, [&](Record* e) { out = PrependResult(e, out); });
    return out;
}

ResultCell* CollectSubnetDisplayObjects(Record* subnet, int mode, const AttrList& list,
                                        bool* named) {
    ResultCell* out = CollectNamed(
        list, mode, named, [&](Record* common) { return InSubnet(common, subnet); },
        [&](auto fn) { ForEachSubnetElement(subnet, fn); });
    if (*named) return out;
    ForEachSubnetElement(subnet, [&](Record* e) {
        if (e != nullptr) out = PrependResult(e, out);
    });
    return out;
}

void ClearObjectTags(ResultCell* elements) {
    for (ResultCell* c = elements; c != nullptr; c = c->next)
        if (auto* r = static_cast<Record*>(c->value); r != nullptr && r->tag == T_OBJAPP)
            RecSetInt(r, A_OBJAPP_TAG, 0);
}

SpaceRect VisibleZone(const Record* space) {
    const SpaceSlot* slot = SlotOfSpace(space);
    SpaceRect z = slot != nullptr ? slot->window : SpaceRect{};
    const double m = 2 * RecGetDouble(space, A_ESPACE_TAILLEFIG);
    return {z[0] - m, z[1] + m, z[2] - m, z[3] + m};
}

bool GraphicMeets(const Record* g, const SpaceRect& box) {
    SettleGraphicShape(g);
    return RecGetDouble(g, A_OBJGRAPH_XMIN) <= box[1] &&
           RecGetDouble(g, A_OBJGRAPH_XMAX) >= box[0] &&
           RecGetDouble(g, A_OBJGRAPH_YMIN) <= box[3] && RecGetDouble(g, A_OBJGRAPH_YMAX) >= box[2];
}

void SelectSpaceGraphicsToRedraw(Record* space, ResultCell* elements, int mode) {
    if (elements == nullptr)
        SelectChanged(space, mode);
    else
        SelectElements(space, elements, mode);
}

bool PassPaintsOverDrawing(Record*) {
    if (!WindowDrawsSmooth() || GetDeviceSelector() != kWindowDevice) return false;
    if (g_eraseList != nullptr) return true;
    return AnyQueuedGraphic(
        [](const Record* g) { return GetGraphicStatus(g) == kGraphicDisplayed; });
}

void RedrawOverClearedSpace(Record* space) {
    // The area: what is erased, where the queue draws, and a margin of twice the symbol size for
    // labels and edges; every graphic shown there is drawn again, cut to it.
    const double m = 2 * RecGetDouble(space, A_ESPACE_TAILLEFIG);
    bool any = false;
    SpaceRect area{};
    auto widen = [&](const SpaceRect& b) {
        const SpaceRect w{b[0] - m, b[1] + m, b[2] - m, b[3] + m};
        area = !any ? w
                    : SpaceRect{std::min(area[0], w[0]), std::max(area[1], w[1]),
                                std::min(area[2], w[2]), std::max(area[3], w[3])};
        any = true;
    };
    for (ResultCell* c = g_eraseList; c != nullptr; c = c->next)
        if (c->value != nullptr) widen(DamagedBox(static_cast<Record*>(c->value)));
    const std::vector<Record*> asked = QueuedGraphics();
    for (Record* g : asked)
        widen(DrawnBox(g));
    Record* numfen = FirstMemberOrNull(R_ESPACE_NUMFEN, space);
    const Backing* backing = numfen != nullptr ? GetWindowBacking(numfen) : nullptr;
    if (!any || backing == nullptr) {
        EraseListedAndFree(space);
        return;
    }
    const Point corners[2] = {{area[0], area[2]}, {area[1], area[3]}};
    gdi::Point pixels[2];
    WorldToPixels(numfen, corners, pixels, 0);
    const gdi::Rect clip{std::max(0, std::min(pixels[0].x, pixels[1].x) - 2),
                         std::max(0, std::min(pixels[0].y, pixels[1].y) - 2),
                         std::min(backing->width, std::max(pixels[0].x, pixels[1].x) + 3),
                         std::min(backing->height, std::max(pixels[0].y, pixels[1].y) + 3)};
    SetPassClip(&clip);
    EraseListedAndFree(space);
    std::vector<Record*> near;
    CollectGraphicsInBox(space, area, near);
    const std::unordered_set<Record*> queued(asked.begin(), asked.end());
    ClearDrawQueue();
    std::vector<Record*> all = asked;
    for (Record* g : near) {
        const int s = GetGraphicStatus(g);
        if ((s == kGraphicDisplayed || s == kGraphicRefreshed) && !queued.contains(g))
            all.push_back(g);
    }
    // In chain order, as a whole redraw queues them.
    SortGraphicsNewestFirst(all);
    for (Record* g : all)
        QueueGraphicForDrawing(g);
    ClearBackingArea(numfen, clip, SpaceBackgroundColour(space));
    DrawSpaceBackgroundImages(space);
    DrawQueuedGraphics(space);
    SetPassClip(nullptr);
}

void RedrawSpaceContents(Record* space) {
    if (space == nullptr) return;
    const double zoomL = RecGetDouble(space, A_ESPACE_ZOOML);
    const bool zoomed = zoomL != 0 && RecGetDouble(space, A_ESPACE_ZOOMP) / zoomL > 1.0;
    const SpaceRect zone = zoomed ? VisibleZone(space) : SpaceRect{};
    FreeEraseList();
    ForEachMember(R_ESPACE_OBJGRAPH, space, [&](Record* g) {
        switch (GetGraphicStatus(g)) {
        case kGraphicDisplayed:
        case kGraphicRefreshed:
            if (!zoomed || GraphicMeets(g, zone)) QueueGraphicForDrawing(g);
            break;
        case kGraphicHidden:
        case kGraphicObsolete:
            PutOnEraseList(g);
            break;
        case kGraphicModified:
            PutOnEraseList(g);
            QueueGraphicForDrawing(g);
            break;
        default:
            break;
        }
    });
    if (g_eraseList != nullptr) EraseListedGraphics(space);
    // Smooth edges drawn again over themselves darken: the backing starts clear.
    if (WindowDrawsSmooth() && GetDeviceSelector() == kWindowDevice && !IsPrintingOrRecording())
        ClearSpaceBackground(space);
    DrawSpaceBackgroundImages(space);
    DrawQueuedGraphics(space);
    FreeEraseList();
}

} // namespace vesk
