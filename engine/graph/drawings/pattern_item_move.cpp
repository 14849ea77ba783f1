// FMovePatternItem: one occurrence of a pattern slid along its link, its picture kept within
// the segment that holds it.
#include <cmath>
#include <cstdarg>
#include <vector>

#include "display/render/graphic_object.h"
#include "display/render/link_graphics.h"
#include "graph/drawings/symbol_items.h"
#include "graph/geometry.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "graph/query/port_position.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/relation.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kPatternItemMoved = 1037;

Record* PatternOfModel(Record* link, Record* model) {
    for (Record* m = RecFirstMember(R_ARC_MOTIF, link); m != nullptr && m != link;
         m = RecNextMember(R_ARC_MOTIF, m))
        if (RecGetOwner(R_TYPEMOTIF_MOTIF, m) == model) return m;
    return nullptr;
}

Record* SymbolOf(Record* graphic) {
    return graphic == nullptr ? nullptr : GraphicSymbol(graphic);
}

// The link as drawn in the space: its drawn ends and its link points.
std::vector<Point> DrawnLinkPolyline(Record* link, Record* space) {
    Record* g = FindObjectGraphic(GetObjectCommonRecord(link), space);
    if (g == nullptr) return {};
    std::vector<Point> out{ComputePortPosition(g, kLinkEndKind, 1)};
    for (Record* q = RecLastMember(R_ARC_POINTARC, link); q != nullptr && q != link;
         q = RecPrevMember(R_ARC_POINTARC, q))
        out.push_back({RecGetDouble(q, A_POINTARC_X), RecGetDouble(q, A_POINTARC_Y)});
    out.push_back(ComputePortPosition(g, kLinkEndKind, 2));
    return out;
}

// What one occurrence is: its anchor and direction, and the extent of its picture along it.
struct Occurrence {
    Point anchor;       // in the space
    Point direction;    // (RO, TETA)
    double back, front; // XMIN·s and XMAX·s
};

// The new anchor: the foot of the perpendicular from the target on the segment that holds the
// occurrence, the picture kept within the segment beyond its ends; the old anchor when no
// segment holds it.
Point SlideAlong(const std::vector<Point>& polyline, const Occurrence& o, Point target,
                 bool oriented) {
    Point n = o.anchor;
    const Point d = o.direction;
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        const Point a = polyline[i], b = polyline[i + 1];
        if ((a.x == b.x && a.y == b.y) || IsPointOnSegment(a, b, o.anchor) == 0) continue;
        double u = 0;
        const Point foot = ProjectPointOnLine(a, b, target, u);
        if (u >= 0 && u <= 1) {
            n = foot;
            continue;
        }
        const Point end = u < 0 ? a : b;
        // Which end of the picture meets the segment's end: for a pattern that is not
        // oriented it depends on which way the segment runs.
        const bool forward = oriented || a.x < b.x;
        const double reach = (u < 0) == forward ? o.back : o.front;
        n = {end.x - d.x * reach, end.y - d.y * reach};
    }
    return n;
}

// The old picture of the occurrence stays on screen until the display pass erases it through
// an obsolete copy of the graphic drawn with it alone.
void KeepOldOccurrenceForErasing(Record* graphic, Record* sub) {
    Record* old = RecCreateFIGURINE();
    RecSetString(old, A_FIGURINE_NOM, u"");
    ItemPlace place{.symbol = old};
    Record* copy =
        AddSubsymbolItemOf(place, u"", RecGetOwner(R_FIGURINE_SOUSFIG, sub),
                           RecGetDouble(sub, A_SOUSFIG_XACCRO), RecGetDouble(sub, A_SOUSFIG_YACCRO),
                           RecGetDouble(sub, A_SOUSFIG_RO), RecGetDouble(sub, A_SOUSFIG_TETA));
    RecSetInt(copy, A_SOUSFIG_FLAG, RecGetInt(sub, A_SOUSFIG_FLAG));
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    Record* obsolete = CreateGraphicObject(graphic, space, kGraphicCopyFull);
    RecSetInt(obsolete, A_OBJGRAPH_NUM, RecGetInt(graphic, A_OBJGRAPH_NUM));
    RecInsertMember(R_FIGURINE_OBJGRAPH, old, obsolete);
    RecSetInt(obsolete, A_OBJGRAPH_STATUT, kGraphicObsolete);
    RecRemoveMember(R_OBJAPP_OBJGRAPH, RecGetOwner(R_OBJAPP_OBJGRAPH, graphic), obsolete);
    if (RecGetInt(graphic, A_OBJGRAPH_STATUT) == kGraphicDisplayed)
        RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
}

void MoveOccurrence(Record* graphic, Record* link, Record* model, int k, Point target,
                    bool absolute) {
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    const PlacementTransform t = GetElementTransform(graphic);
    const double s = std::hypot(t.m11, t.m21);
    Record* item = FindItemAtPosition(SymbolOf(graphic), k);
    Record* sub = item == nullptr ? nullptr : GetItemRecord(item);
    if (sub == nullptr || sub->tag != T_SOUSFIG || s == 0) return;
    Record* drawn = RecGetOwner(R_FIGURINE_SOUSFIG, sub);
    const Occurrence o{
        {RecGetDouble(sub, A_SOUSFIG_XACCRO) * s, RecGetDouble(sub, A_SOUSFIG_YACCRO) * s},
        {RecGetDouble(sub, A_SOUSFIG_RO), RecGetDouble(sub, A_SOUSFIG_TETA)},
        RecGetDouble(drawn, A_FIGURINE_XMIN) * s,
        RecGetDouble(drawn, A_FIGURINE_XMAX) * s};
    if (!absolute) target = {o.anchor.x + target.x, o.anchor.y + target.y};
    const Point n = SlideAlong(DrawnLinkPolyline(link, space), o, target,
                               RecGetInt(model, A_TYPEMOTIF_ORIENT) != F_NOT_ORIENTED);

    const int status = RecGetInt(graphic, A_OBJGRAPH_STATUT);
    if (status == kGraphicDisplayed || status == kGraphicModified || status == kGraphicHidden)
        KeepOldOccurrenceForErasing(graphic, sub);
    RecSetDouble(sub, A_SOUSFIG_XACCRO, n.x / s);
    RecSetDouble(sub, A_SOUSFIG_YACCRO, n.y / s);

    Record* linkGraphic = FindObjectGraphic(GetObjectCommonRecord(link), space);
    if (linkGraphic == nullptr) return;
    // The gaps under the patterns of a discontinuous model follow the occurrence.
    if (RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS)
        RebuildLinkShape(linkGraphic);
    else if (RecGetInt(linkGraphic, A_OBJGRAPH_STATUT) == kGraphicDisplayed)
        RecSetInt(linkGraphic, A_OBJGRAPH_STATUT, kGraphicModified);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FMovePatternItem(void* patternModel, void* link, int k, double x, double y,
                                          ...) {
    va_list args;
    va_start(args, y);
    const AttrList list = DecodeAttrListArgs(args, MoveModeRules());
    va_end(args);
    RunExport(u"FMovePatternItem", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckFinite({x, y})) return;
        f.CheckRecord(T_TYPEMOTIF, patternModel, FERR_NO_SUCH_PATTERN_MODEL);
        f.CheckRecord(T_ARC, link, FERR_NO_SUCH_LINK);
        if (f.Rejected()) return;
        const int mode = LeadingMoveMode(list, F_RELATIVE);
        if (!f.Check(mode == F_RELATIVE || mode == F_ABSOLUTE, FERR_MOVE_MODE)) return;
        f.Journal({JournalObject(patternModel), JournalObject(link), JournalInt(k),
                   JournalDouble(x), JournalDouble(y)},
                  &list);
        if (!IsRecordOfType(T_TYPEMOTIF, patternModel) || !IsRecordOfType(T_ARC, link) ||
            IsObjectAbsent(patternModel) || IsObjectAbsent(link))
            return;
        Record* model = static_cast<Record*>(patternModel);
        Record* l = static_cast<Record*>(link);
        Record* pattern = PatternOfModel(l, model);
        if (!f.Check(pattern != nullptr, FERR_PATTERN_MODEL_NOT_ASSIGNED) || pattern == nullptr)
            return;
        Record* common = GetObjectCommonRecord(pattern);
        Record* first = FirstMemberOrNull(R_OBJAPP_OBJGRAPH, common);
        if (!f.Check(first != nullptr && FindItemAtPosition(SymbolOf(first), k) != nullptr,
                     FERR_PATTERN_MODEL_NUMBER))
            return;

        std::vector<Record*> graphics;
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            if (RecGetInt(g, A_OBJGRAPH_STATUT) != kGraphicObsolete) graphics.push_back(g);
        });
        for (Record* g : graphics)
            MoveOccurrence(g, l, model, k, {x, y}, mode == F_ABSOLUTE);
        ForEachMember(R_ARC_MOTIF, l, [](Record* m) {
            ForEachMember(R_OBJAPP_OBJGRAPH, GetObjectCommonRecord(m), [](Record* g) {
                if (RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicDisplayed)
                    RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
            });
        });
        f.PostEvent(GetObjectNetForEvents(l), kPatternItemMoved,
                    {EventMarker(), EventObject(model), EventObject(l), EventInt(k), EventDouble(x),
                     EventDouble(y), EventInt(FMoveMode), EventInt(mode)});
    });
}
