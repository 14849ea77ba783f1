// FAddDrawingBoundary and FAddDrawingFrame: a drawing's boundary and frame, from explicit
// geometry or from one of its items.
#include <cmath>
#include <cstdarg>
#include <vector>

#include "graph/drawings/drawing_symbol.h"
#include "graph/drawings/item_groups.h"
#include "graph/drawings/symbol_items.h"
#include "graph/drawings/symbol_outline.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "graph/symbol_shapes.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Event classes: this one for boundaries, the next for frames.
constexpr int kBoundarySet = 1026;
constexpr int kFrameSet = 1042;
// A list code, not an event class: it asks for a frame taken from one of the drawing's items.
constexpr int kFrameFromItem = 1238;

const AttrDecodeRules& BoundaryRules() {
    static const AttrCodeSet accepted =
        MakeAttrCodeSet({FPolygonBoundary, FPoint, FPointsArray, FCircleBoundary, FItemBoundary});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// The plain accepted set is empty; the frame codes come in through the extra table. The form given
// there decides which values ReadFrameList finds: a count and a pointer for points, three numbers
// for a circle, one integer for an item.
const AttrDecodeRules& FrameRules() {
    static const AttrCodeSet none = MakeAttrCodeSet({});
    static const AttrExtraCode extra[] = {{kFramePolygon, AttrForm::POINTS},
                                          {kFrameEllipse, AttrForm::CIRCLE},
                                          {kFrameFromItem, AttrForm::INT}};
    static const AttrDecodeRules rules{.accepted = &none, .extra = extra};
    return rules;
}

// The points of an array entry (count, pointer); a missing array holds none.
std::vector<Point> ArrayPoints(const AttrEntry& e) {
    const auto* xy = static_cast<const double*>(e.values[1].p);
    const int n = xy == nullptr ? 0 : e.values[0].i;
    std::vector<Point> out;
    // x and y alternate: a count of 2 over 1, 2, 3, 4 gives (1, 2) and (3, 4).
    for (int k = 0; k < n; ++k)
        out.push_back({xy[2 * k], xy[2 * k + 1]});
    return out;
}

// The points of a polygon item in drawing order, or the four corners of a rectangle.
std::vector<Point> OutlineOf(const Record* shape) {
    std::vector<Point> out;
    if (shape->tag == T_RECTANGLE) {
        const double x1 = RecGetDouble(shape, A_RECTANGLE_X1),
                     y1 = RecGetDouble(shape, A_RECTANGLE_Y1);
        const double x2 = RecGetDouble(shape, A_RECTANGLE_X2),
                     y2 = RecGetDouble(shape, A_RECTANGLE_Y2);
        // The corners go round the rectangle, so neighbours in the list share a side: (0, 0) and
        // (4, 2) give (0, 0), (0, 2), (4, 2), (4, 0).
        return {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
    }
    // The point members are linked against the drawing order, hence the walk from the last one
    // backwards. It ends at null or on coming back to the shape itself.
    for (Record* p = RecLastMember(R_POLYGONE_PTPG, shape); p != nullptr && p != shape;
         p = RecPrevMember(R_POLYGONE_PTPG, p))
        out.push_back({RecGetDouble(p, A_PTPG_X), RecGetDouble(p, A_PTPG_Y)});
    return out;
}

// A circle item holds its centre in X1, Y1 and a point of its edge in X2, Y2. Centre (2, 3) and
// edge point (5, 7) give hypot(3, 4) = 5.
double CircleRadius(const Record* circle) {
    return std::hypot(RecGetDouble(circle, A_CERCLE_X2) - RecGetDouble(circle, A_CERCLE_X1),
                      RecGetDouble(circle, A_CERCLE_Y2) - RecGetDouble(circle, A_CERCLE_Y1));
}

// What the edit of one drawing's outline works on.
struct OutlineEdit {
    Record* drawing;
    // The symbol to change, already a separate copy if the drawing shared its former one.
    Record* symbol;
    Point origin; // the drawing's position: list coordinates are stored relative to it
};

// Starts the edit: the drawing's own symbol, its shown graphics marked modified.
OutlineEdit BeginOutlineEdit(Record* drawing) {
    // Needs a drawing that has a symbol, which EditOutline makes sure of; otherwise the symbol in
    // the result would be null.
    Record* common = GetObjectCommonRecord(drawing);
    MarkDrawingGraphicsModified(common);
    return {drawing,
            DrawingSymbolForEdit(drawing),
            {RecGetDouble(common, A_OBJAPP_X), RecGetDouble(common, A_OBJAPP_Y)}};
}

// The detail record of drawable item n; null, with error 603 when checking, when the number
// names no record.
Record* ItemShape(CallFrame& f, Record* symbol, int n, int& position) {
    // The number leads to a list position, the position to a group of records, and the group's
    // last record to the shape. position is set even when null is returned.
    position = FindDrawableItemPosition(symbol, n);
    const std::vector<Record*> group = ItemGroupAt(symbol, FindItemAtPosition(symbol, position));
    Record* shape = group.empty() ? nullptr : GetItemRecord(group.back());
    if (shape == nullptr) f.Check(false, FERR_DRAWING_ITEM_NUMBER);
    return shape;
}

// Reads one boundary list; false when an item ends the call early.
bool ReadBoundaryList(CallFrame& f, const OutlineEdit& edit, const AttrList& list) {
    Record* d = edit.drawing;
    Record* net = GetObjectNetForEvents(d);
    Record* open = nullptr; // the polygon that points go to
    // Also serves as a flag: it stays empty until a polygon boundary is read, and an empty one is
    // not posted.
    std::vector<FEventParameter> polygonEvent;
    bool made = false;
    // Points with no polygon open are dropped, as happens before the first boundary or after a
    // circle. The others are stored relative to the drawing and reported as passed: with origin
    // (10, 10), the point (15, 12) is stored as (5, 2).
    const auto addPoint = [&](double x, double y) {
        if (open == nullptr) return;
        AppendShapePoint(open, x - edit.origin.x, y - edit.origin.y);
        // Only the list of a polygon boundary reports its points.
        if (!polygonEvent.empty())
            polygonEvent.insert(polygonEvent.end(),
                                {EventInt(FPoint), EventDouble(x), EventDouble(y)});
    };
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted) {
            f.Check(false, FERR_DRAWING_ITEM);
            continue;
        }
        switch (e.code) {
        case FPolygonBoundary:
            // A later polygon boundary replaces the earlier one and restarts the event, so the
            // last polygon of the list is the one reported.
            open = ReplaceSymbolBoundary(edit.symbol, true);
            polygonEvent = {EventMarker(), EventObject(d), EventInt(FPolygonBoundary)};
            made = true;
            break;
        case FPoint:
            addPoint(e.values[0].d, e.values[1].d);
            break;
        case FPointsArray:
            for (const Point& p : ArrayPoints(e))
                addPoint(p.x, p.y);
            break;
        case FCircleBoundary: {
            const double cx = e.values[0].d - edit.origin.x, cy = e.values[1].d - edit.origin.y;
            SetCircleBoundary(edit.symbol, cx, cy, e.values[2].d);
            // A circle takes no points, so any that follow are ignored until another boundary
            // opens a polygon.
            open = nullptr;
            made = true;
            f.PostEvent(net, kBoundarySet,
                        {EventMarker(), EventObject(d), EventInt(FCircleBoundary), EventDouble(cx),
                         EventDouble(cy), EventDouble(e.values[2].d)});
            break;
        }
        case FItemBoundary: {
            int position = 0;
            Record* shape = ItemShape(f, edit.symbol, e.values[0].i, position);
            if (shape == nullptr) return false;
            if (shape->tag == T_POLYGONE || shape->tag == T_RECTANGLE) {
                open = ReplaceSymbolBoundary(edit.symbol, true);
                // Item coordinates are already relative to the drawing, so they bypass addPoint,
                // which would subtract the origin a second time and add them to the polygon event.
                // The polygon stays open, and points listed later extend it.
                for (const Point& p : OutlineOf(shape))
                    AppendShapePoint(open, p.x, p.y);
            } else if (shape->tag == T_CERCLE) {
                SetCircleBoundary(edit.symbol, RecGetDouble(shape, A_CERCLE_X1),
                                  RecGetDouble(shape, A_CERCLE_Y1), CircleRadius(shape));
                open = nullptr;
            } else {
                // No outline to take, whatever the checking flag.
                f.Report(FERR_DRAWING_ITEM);
                return false;
            }
            made = true;
            // The event carries the list position found by ItemShape rather than the item number
            // passed in.
            f.PostEvent(
                net, kBoundarySet,
                {EventMarker(), EventObject(d), EventInt(FItemBoundary), EventInt(position)});
            break;
        }
        default:
            break;
        }
    }
    // The points come as separate entries, so the polygon event is complete only after the loop.
    // It therefore follows the circle and item events of the same call.
    if (!polygonEvent.empty() && IsEventClassEnabled(kBoundarySet))
        PostEngineEvent(net, kBoundarySet, polygonEvent);
    // A list that set no boundary, such as one with points alone, leaves the symbol's name as it
    // was.
    if (made) EndDrawingSymbolEdit(edit.symbol);
    return true;
}

// Reads one frame list; false when an item number ends the call early.
bool ReadFrameList(CallFrame& f, const OutlineEdit& edit, const AttrList& list) {
    Record* d = edit.drawing;
    Record* net = GetObjectNetForEvents(d);
    // Holds the last polygon frame read; a second one in the same list overwrites it.
    std::vector<FEventParameter> polygonEvent;
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted) {
            f.Check(false, FERR_DRAWING_ITEM);
            continue;
        }
        switch (e.code) {
        case kFramePolygon: {
            std::vector<Point> points = ArrayPoints(e);
            polygonEvent = {EventMarker(), EventObject(d), EventInt(kFramePolygon)};
            for (Point& p : points) {
                // The event values must be taken before the next statement turns the point into a
                // relative one.
                polygonEvent.insert(polygonEvent.end(),
                                    {EventInt(FPoint), EventDouble(p.x), EventDouble(p.y)});
                p = {p.x - edit.origin.x, p.y - edit.origin.y};
            }
            SetPolygonFrame(edit.symbol, points);
            break;
        }
        case kFrameEllipse: {
            const double cx = e.values[0].d - edit.origin.x, cy = e.values[1].d - edit.origin.y;
            // The same radius is passed for both axes, which makes the ellipse a circle.
            BuildEllipseFrame(edit.symbol, cx, cy, e.values[2].d, e.values[2].d);
            f.PostEvent(net, kFrameSet,
                        {EventMarker(), EventObject(d), EventInt(kFrameEllipse), EventDouble(cx),
                         EventDouble(cy), EventDouble(e.values[2].d)});
            break;
        }
        case kFrameFromItem: {
            int position = 0;
            Record* shape = ItemShape(f, edit.symbol, e.values[0].i, position);
            if (shape == nullptr) return false;
            if (shape->tag == T_POLYGONE || shape->tag == T_RECTANGLE) {
                // The outline is already in symbol coordinates, so no origin is subtracted, unlike
                // the polygon given by the list.
                SetPolygonFrame(edit.symbol, OutlineOf(shape));
            } else if (shape->tag == T_CERCLE) {
                const double r = CircleRadius(shape);
                BuildEllipseFrame(edit.symbol, RecGetDouble(shape, A_CERCLE_X1),
                                  RecGetDouble(shape, A_CERCLE_Y1), r, r);
            } else {
                // The frame stays.
                f.Check(false, FERR_DRAWING_ITEM);
            }
            f.PostEvent(
                net, kFrameSet,
                {EventMarker(), EventObject(d), EventInt(kFrameFromItem), EventInt(e.values[0].i)});
            break;
        }
        default:
            break;
        }
    }
    if (!polygonEvent.empty() && IsEventClassEnabled(kFrameSet))
        PostEngineEvent(net, kFrameSet, polygonEvent);
    // Done for any list read to its end, while the boundary reader first asks whether something
    // was made.
    EndDrawingSymbolEdit(edit.symbol);
    return true;
}

// Both exports: the drawing checked, then its list read into its own symbol.
template <class Reader>
void EditOutline(CallFrame& f, void* drawing, const AttrList& list, Reader read) {
    // The call is journaled once the drawing has passed CheckRecord. The reader is a parameter
    // because the two exports differ only in their decoding rules and in how entries are applied.
    if (!f.Enter()) return;
    if (!f.CheckRecord(T_HABILLAGE, drawing, FERR_NO_SUCH_DRAWING)) return;
    f.Journal({JournalObject(drawing)}, &list);
    if (!IsRecordOfType(T_HABILLAGE, drawing) || IsObjectAbsent(drawing)) return;
    Record* d = static_cast<Record*>(drawing);
    // Tested before BeginOutlineEdit, so a drawing without a symbol is left untouched, its
    // graphics unmarked.
    if (GetDrawingSymbol(d) == nullptr) return;
    read(f, BeginOutlineEdit(d), list);
}

} // namespace
} // namespace vesk

using namespace vesk;

// The variable arguments are decoded before RunExport, because va_start and va_end belong in this
// function and not in the lambda. BoundaryRules decides how the values are read, so it must match
// the codes ReadBoundaryList handles.
extern "C" VESK_API void FAddDrawingBoundary(void* drawing, ...) {
    va_list args;
    va_start(args, drawing);
    const AttrList list = DecodeAttrListArgs(args, BoundaryRules());
    va_end(args);
    RunExport(u"FAddDrawingBoundary",
              [&](CallFrame& f) { EditOutline(f, drawing, list, ReadBoundaryList); });
}

// Takes the same path as FAddDrawingBoundary, with the frame's rules and reader.
extern "C" VESK_API void FAddDrawingFrame(void* drawing, ...) {
    va_list args;
    va_start(args, drawing);
    const AttrList list = DecodeAttrListArgs(args, FrameRules());
    va_end(args);
    RunExport(u"FAddDrawingFrame",
              [&](CallFrame& f) { EditOutline(f, drawing, list, ReadFrameList); });
}
