// The picker: the object of highest priority under a world point of a space, with the part of
// it that was hit, then a pass for labels alone.
#include <algorithm>
#include <cstring>
#include <vector>

#include "display/interaction/graphic_index.h"
#include "display/interaction/picking.h"
#include "display/interaction/window_events.h"
#include "display/spaces/projection.h"
#include "graph/create/flag_create.h"
#include "graph/drawings/item_ordinals.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "store/call_frame.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Screen distances that Tolerance turns into world units of the space, so a pick feels the same at
// each zoom.
constexpr double kPickPixels = 3.0;
constexpr double kHandlePixels = 0.75 * 7.0;

constexpr int kLabelPart = 2031, kPatternPart = 2019, kDrawingItemPart = 2020;
constexpr int kPortParentType = 2010;

// The codes callers see in type and parentType. A pattern shares its link's 2004 because
// BuildResult reports the link in its place. A tag with no case here gives -1, and
// FGetObjectAtPoint returns 0 for a result of that type.
int PublicType(int recordType) {
    switch (recordType) {
    case T_NOEUD:
        return 2006;
    case T_ARC:
    case T_MOTIF:
        return 2004;
    case T_INDIC:
        return 2014;
    case T_HAMPE:
        return 2009;
    case T_DRAPEAU:
        return 2000;
    case T_HABILLAGE:
        return 2008;
    case T_TRAITUNION:
        return 2013;
    default:
        return -1;
    }
}

bool OffScreen(int status) {
    return status == 2 || status == 4 || status == 5;
}

// Pixels as world units of the space: through the scale of its first window, else its
// precision.
double Tolerance(Record* space, double pixels) {
    const Record* record = SpaceWindowRecord(space);
    if (HasProjection(record)) {
        // Only the size of the scale matters here, so its sign is dropped; a zero scale falls
        // through to the precision instead of being divided by.
        const double a = std::abs(RecGetDouble(record, A_NUMFEN_A));
        if (a > 0) return pixels / a;
    }
    // The pixel count plays no part in this case: all the tolerances of a PickScale come out
    // equal.
    return RecGetDouble(space, A_ESPACE_PRECISION);
}

// Writes at most 63 characters and a terminating zero, so out needs room for 64. A longer name is
// cut and a null one gives an empty string.
void CopyName(FChar* out, const char16_t* name) {
    const char16_t* text = name;
    std::size_t n = 0;
    while (text != nullptr && n < 63 && text[n] != 0) {
        out[n] = text[n];
        ++n;
    }
    out[n] = 0;
}

// The order of the relations decides: the first one that gives the member an owner wins, and null
// means that none did.
Record* OwnerOfFirst(std::initializer_list<int> relations, Record* member) {
    for (int rel : relations)
        if (Record* owner = RecGetOwner(rel, member)) return owner;
    return nullptr;
}

void SetRelated(FPickResult& r, Record* a, Record* b, Record* c) {
    r.related[0] = a;
    r.related[1] = b;
    r.related[2] = c;
}

// The group starts as null so that the third slot holds null unless GetTrunkMembership writes one.
// The link is dereferenced on the way, so callers must not pass null.
void LinkRelated(FPickResult& r, Record* link) {
    Record* group = nullptr;
    GetTrunkMembership(GetObjectCommonRecord(link), &group);
    SetRelated(r, RecGetOwner(R_NOEUD_ARC_ORIG, link), RecGetOwner(R_NOEUD_ARC_EXT, link), group);
}

void SymbolNames(FPickResult& r, const Record* graphic, const ItemHit& hit) {
    Record* symbol = GraphicSymbol(graphic);
    if (symbol != nullptr) CopyName(r.symbolName, RecGetString(symbol, A_FIGURINE_NOM));
    if (hit.subsymbolItem != nullptr)
        if (const Record* sub = GetItemRecord(hit.subsymbolItem))
            CopyName(r.subsymbolName, RecGetString(sub, A_SOUSFIG_NOM));
}

// The label's part of a result: the property, its attachment number and the labelled object.
void LabelPart(FPickResult& r, Record* label, Record* element) {
    // BuildResult calls this before its switch on the tag. For T_HAMPE and T_DRAPEAU that switch
    // then replaces parentType and parent, while the label's part, number and property stay unless
    // a point item was hit too.
    Record* property = RecGetOwner(R_VARAPP_TEXTEGRAPH, label);
    r.part = kLabelPart;
    r.ownerRecord = property;
    r.partNumber = property != nullptr ? RecGetInt(property, A_VARAPP_PTATT) : -1;
    r.parentType = PublicType(element->tag);
    r.parent = element;
}

// Gives -1 for no item, an item without a detail record, or one that is not a point. BuildResult
// relies on this to leave an existing part alone.
int PointPart(const Record* item) {
    const Record* detail = item != nullptr ? GetItemRecord(item) : nullptr;
    if (detail == nullptr) return -1;
    switch (detail->tag) {
    case T_PTATT:
        return 2026;
    case T_PTCONN:
        return 2027;
    case T_PTHAMPE:
        return 2028;
    case T_PTINT:
        return 2030;
    default:
        return -1;
    }
}

// What TestGraphic found on one graphic. A non-zero handle comes with an empty hit and no label;
// otherwise an item and a label may both be set. In the labels-only pass just the label is.
struct Candidate {
    Record* graphic = nullptr;
    Record* element = nullptr; // the specific record
    int handle = 0;
    ItemHit hit;
    Record* label = nullptr;
};

// Starts from the empty result, so what a case does not set keeps its "none" value. The order
// matters: general fields first, then the label, then the case for the tag, which may overwrite
// them, and the point part last.
FPickResult BuildResult(const Candidate& c) {
    FPickResult r = EmptyPickResult();
    Record* element = c.element;
    Record* common = GetObjectCommonRecord(element);
    r.object = element;
    r.net = common != nullptr ? RecGetOwner(R_RESEAU_OBJAPP, common) : nullptr;
    r.handle = c.handle;
    r.type = PublicType(element->tag);
    if (c.label != nullptr) LabelPart(r, c.label, element);
    switch (element->tag) {
    case T_NOEUD:
        SymbolNames(r, c.graphic, c.hit);
        break;
    case T_ARC:
        LinkRelated(r, element);
        break;
    case T_MOTIF: {
        // The pattern itself is not returned: the object becomes its link, to agree with the type
        // 2004 set above, and the pattern shows only through part, partNumber and ownerRecord.
        Record* link = RecGetOwner(R_ARC_MOTIF, element);
        r.object = link;
        r.ownerRecord = RecGetOwner(R_TYPEMOTIF_MOTIF, element);
        r.part = kPatternPart;
        // An item inside a subsymbol is numbered by the subsymbol item that holds it, which
        // belongs to the graphic's own symbol.
        r.partNumber = GetSubsymbolItemOrdinal(c.hit.subsymbolItem != nullptr ? c.hit.subsymbolItem
                                                                              : c.hit.item);
        if (link != nullptr) LinkRelated(r, link);
        break;
    }
    case T_INDIC:
        SetRelated(r, RecGetOwner(R_ARC_INDIC_1, element), RecGetOwner(R_ARC_INDIC_2, element),
                   RecGetOwner(R_NOEUD_INDIC, element));
        break;
    case T_HAMPE: {
        // The node is tried before the link, and parentType follows the same test, so it is 2004
        // whenever there is no node.
        Record* node = RecGetOwner(R_NOEUD_HAMPE, element);
        Record* on = node != nullptr ? node : RecGetOwner(R_ARC_HAMPE, element);
        r.parentType = node != nullptr ? 2006 : 2004;
        r.parent = on;
        SetRelated(r, on, RecGetOwner(R_DRAPEAU_HAMPE, element), nullptr);
        break;
    }
    case T_DRAPEAU: {
        Record* flagged = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJAPP, common));
        // With a label hit, ownerRecord already holds the label's property and must not be
        // replaced by the flag's model.
        if (c.label == nullptr) {
            Record* model = GetFlagModel(common);
            r.ownerRecord = model != nullptr ? model : GetDefaultFlagModel();
        }
        r.parentType = flagged != nullptr && flagged->tag == T_NOEUD ? 2006 : 2004;
        r.parent = flagged;
        Record* pole = RecFirstMember(R_DRAPEAU_HAMPE, element);
        // A first member equal to the owner marks the end of the ring, not a pole, so it becomes
        // null. The empty hit on the next line leaves subsymbolName blank for flags.
        SetRelated(r, pole != element ? pole : nullptr, nullptr, nullptr);
        SymbolNames(r, c.graphic, {});
        break;
    }
    case T_HABILLAGE:
        if (c.hit.item != nullptr && c.label == nullptr) {
            r.part = kDrawingItemPart;
            r.partNumber = GetDrawableItemOrdinal(
                c.hit.subsymbolItem != nullptr ? c.hit.subsymbolItem : c.hit.item);
        }
        SymbolNames(r, c.graphic, c.hit);
        break;
    case T_POINTOBJET: {
        // The element here is a port: it goes out as the parent, and the object that owns it
        // becomes the result. The type is computed again from that object, since the port's own
        // tag has no public code.
        Record* object = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJAPP, common));
        r.part = RecGetInt(element, A_POINTOBJET_TYPEPOINT);
        r.partNumber = RecGetInt(element, A_POINTOBJET_NUM);
        r.parentType = kPortParentType;
        r.parent = element;
        r.object = object;
        r.type = object != nullptr ? PublicType(object->tag) : -1;
        break;
    }
    case T_TRAITUNION:
        SetRelated(r,
                   OwnerOfFirst({R_NOEUD_TRAITUNION_1, R_ARC_TRAITUNION_1, R_DRAPEAU_TRAITUNION_1,
                                 R_HABILLAGE_TRAITUNION_1},
                                element),
                   OwnerOfFirst({R_NOEUD_TRAITUNION_2, R_ARC_TRAITUNION_2, R_DRAPEAU_TRAITUNION_2,
                                 R_HABILLAGE_TRAITUNION_2},
                                element),
                   nullptr);
        break;
    default:
        break;
    }
    // Drawings keep their item number and ports their own type and number. For the other kinds a
    // point item replaces the part written above, even a label's.
    if (element->tag != T_HABILLAGE && element->tag != T_POINTOBJET) {
        if (const int part = PointPart(c.hit.item); part != -1) {
            r.part = part;
            r.partNumber = GetItemOrdinalOfKind(c.hit.item);
        }
    }
    return r;
}

// The graphics of the space whose box widened by the tolerance holds the point, most recently
// created first, from the space's index.
template <class Fn> void ForEachGraphicNear(Record* space, Point p, double t, Fn fn) {
    std::vector<Record*> near;
    // The point becomes a square of side 2t: (10, 5) with t = 1.5 covers x from 8.5 to 11.5 and y
    // from 3.5 to 6.5.
    CollectGraphicsInBox(space, SpaceRect{p.x - t, p.x + t, p.y - t, p.y + t}, near);
    for (Record* g : near)
        if (!fn(g)) return;
}

// The graphics of the space that carry labels, most recently created first. Labels may lie
// anywhere around their graphic, so they are reached through the properties they show: a walk
// over labels, never over every graphic.
std::vector<Record*> GraphicsWithLabels(Record* space) {
    std::vector<Record*> out;
    Record* head = RecTypeHead(T_VARAPP);
    for (Record* p = RecFirstOfType(T_VARAPP); p != nullptr && p != head;
         p = RecNextOfType(T_VARAPP, p))
        for (Record* l = RecFirstMember(R_VARAPP_TEXTEGRAPH, p); l != nullptr && l != p;
             l = RecNextMember(R_VARAPP_TEXTEGRAPH, l))
            if (Record* g = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, l))
                if (RecGetOwner(R_ESPACE_OBJGRAPH, g) == space) out.push_back(g);
    // A graphic is pushed once for each label it carries, and unique drops only neighbours, so
    // equal pointers are brought together first. Pointer order says nothing of age, hence the
    // second sort.
    std::ranges::sort(out);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    SortGraphicsNewestFirst(out);
    return out;
}

// The element of a graphic that may be picked at all: on screen, not being deleted, detectable.
Record* PickableElement(Record* graphic) {
    if (OffScreen(RecGetInt(graphic, A_OBJGRAPH_STATUT))) return nullptr;
    Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    if (common == nullptr || IsBeingDeleted(common) || RecGetInt(common, A_OBJAPP_DETEC) != 1)
        return nullptr;
    return GetObjectSpecificRecord(common);
}

bool BoxHolds(const Record* g, Point p, double t) {
    // Comes before the reads so that the bounds tested are those of the settled shape. The edges
    // count as inside.
    SettleGraphicShape(g);
    return p.x >= RecGetDouble(g, A_OBJGRAPH_XMIN) - t &&
           p.x <= RecGetDouble(g, A_OBJGRAPH_XMAX) + t &&
           p.y >= RecGetDouble(g, A_OBJGRAPH_YMIN) - t &&
           p.y <= RecGetDouble(g, A_OBJGRAPH_YMAX) + t;
}

// Handles can be hit only while the graphic's first mark has status 0; with no mark or another
// status, TestGraphic goes straight to the symbol's items.
bool MarkDrawn(Record* graphic) {
    Record* mark = RecFirstMember(R_OBJGRAPH_SELECTGRAPH, graphic);
    return mark != nullptr && mark != graphic && RecGetInt(mark, A_SELECTGRAPH_STATUT) == 0;
}

// Tolerances and the device unit, in world units of the space.
struct PickScale {
    double tolerance;
    double handleTolerance;
    double deviceUnit;
};

// Step 2 to 5 for one graphic: whether it is a candidate, and with which part.
bool TestGraphic(Record* g, Record* element, Point p, const PickScale& scale, Candidate& out) {
    // Resets the whole candidate, so nothing is left from an earlier test. Handles are tried first
    // and end the test when hit, then the items, then the labels.
    out = {g, element, 0, {}, nullptr};
    if (MarkDrawn(g)) {
        out.handle = HitTestSelectionHandles(g, p, scale.handleTolerance);
        if (out.handle != 0) return true;
    }
    out.hit = HitTestSymbolItems(p, GraphicSymbol(g), GetElementTransform(g), scale.tolerance,
                                 scale.deviceUnit);
    const int part = PointPart(out.hit.item);
    // These two kinds of point win over a label lying on them. After any other item the labels are
    // still searched, and both finds are kept.
    if (part == 2027 || part == 2030) return true;
    out.label = FindLabelAtPoint(p, g);
    return out.label != nullptr || out.hit.item != nullptr;
}

} // namespace

// Zero is a meaningful answer for a handle, but the four codes use -1 for "none", and callers test
// type against it.
FPickResult EmptyPickResult() {
    FPickResult r{};
    r.type = r.part = r.partNumber = r.parentType = -1;
    return r;
}

FPickResult FindObjectAtPoint(Record* space, double x, double y) {
    if (!IsRecordOfType(T_ESPACE, space)) return EmptyPickResult();
    const Point p{x, y};
    // Converted once for the whole search. At a scale of 2 the values are 1.5, 2.625 and 0.5 world
    // units.
    const PickScale scale{Tolerance(space, kPickPixels), Tolerance(space, kHandlePixels),
                          Tolerance(space, 1)};
    const double tolerance = scale.tolerance;
    Candidate best;
    // Starts below zero so that a graphic of priority 0 can still win.
    int bestPriority = -1;
    ForEachGraphicNear(space, p, tolerance, [&](Record* g) {
        Record* element = PickableElement(g);
        if (element == nullptr || !BoxHolds(g, p, tolerance)) return true;
        // An equal priority keeps the more recent graphic: no need to look further at this one.
        const int priority = RecGetInt(GetObjectCommonRecord(element), A_OBJAPP_PRIOR);
        // Checked before the shapes because TestGraphic is the costly part. With priorities 2, 2,
        // 5 from newest to oldest and a hit on the first, the second is skipped and the third is
        // still tested.
        if (priority <= bestPriority) return true;
        Candidate c;
        if (!TestGraphic(g, element, p, scale, c)) return true;
        best = c;
        // Raised only after a real hit, so a graphic whose box holds the point but whose shape
        // misses it does not hide those of lower priority.
        bestPriority = priority;
        return true;
    });
    if (best.graphic != nullptr) return BuildResult(best);
    // Labels alone, wherever they lie from their graphic's box.
    for (Record* g : GraphicsWithLabels(space)) {
        // Reached only when the first pass found nothing. Priority is not compared here: the
        // newest graphic with a label under the point wins.
        Record* element = PickableElement(g);
        if (element == nullptr) continue;
        if (Record* label = FindLabelAtPoint(p, g)) return BuildResult({g, element, 0, {}, label});
    }
    return EmptyPickResult();
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FGetObjectAtPoint(void* space, double x, double y, FPickResult* out) {
    return RunExport<int>(u"FGetObjectAtPoint", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.CheckFinite({x, y})) return 0;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return 0;
        const FPickResult r = FindObjectAtPoint(static_cast<Record*>(space), x, y);
        // A miss still fills out, with the empty result; a call that fails a check above leaves it
        // untouched.
        if (out != nullptr) *out = r;
        return r.type != -1 ? 1 : 0;
    });
}
