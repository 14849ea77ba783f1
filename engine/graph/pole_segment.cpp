/*
 * Works out the straight segment along which a pole joins an object to its flag, and reads or
 * rewrites that segment in the pole's own drawing. ComputePoleSegment derives both ends from the
 * flag and object graphics, while AdjustPoleEnd recalculates one end of a given segment from the
 * port settings stored on the pole. ReadPoleLine and MovePoleLine carry a segment out of and into
 * the first polyline of the pole graphic's symbol. Where symbol clipping is on, the computed ends
 * are passed through the symbol contours last, after the attachment points or ports have been
 * chosen.
 */
#include "graph/pole_segment.h"

#include <cmath>
#include <vector>

#include "display/render/link_positions.h"
#include "graph/drawings/symbol_contour.h"
#include "graph/drawings/symbol_items.h"
#include "graph/geometry.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/query/port_position.h"
#include "graph/symbol_shapes.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

Point NewPosition(const Record* g) {
    return {RecGetDouble(g, A_OBJGRAPH_NEWX), RecGetDouble(g, A_OBJGRAPH_NEWY)};
}

bool Clipping() {
    return DefaultInt(FSymbolClipping) == 1;
}

// The pole attachment points of the graphic's symbol, in space coordinates, oldest item first.
std::vector<Point> AttachmentPoints(const Record* graphic) {
    std::vector<Point> out;
    Record* symbol = GraphicSymbol(graphic);
    if (symbol == nullptr) return out;
    const PlacementTransform t = GetElementTransform(graphic);
    // Starting at the last member and stepping back gives the oldest item first. That order
    // matters for ties, since the searches below keep the first of several equally near points.
    for (Record* item = RecLastMember(R_FIGURINE_ITEM, symbol); item != nullptr && item != symbol;
         item = RecPrevMember(R_FIGURINE_ITEM, item)) {
        if (RecGetInt(item, A_ITEM_CODE) != kItemPolePort) continue;
        Record* p = RecFirstMember(R_ITEM_PTHAMPE, item);
        if (p == nullptr || p == item) continue;
        out.push_back(
            TransformPoint(RecGetDouble(p, A_PTHAMPE_X), RecGetDouble(p, A_PTHAMPE_Y), t));
    }
    return out;
}

double SquaredDistance(Point a, Point b) {
    // The square root is left out because the distances are only compared with each other.
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The point of the list nearest to p; p's own side keeps its point when the list is empty.
Point Nearest(const std::vector<Point>& points, Point p, Point otherwise) {
    Point best = otherwise;
    // A negative value means that no point has been looked at yet, so the first one is always
    // taken.
    double bestDistance = -1;
    for (const Point& c : points) {
        const double d = SquaredDistance(c, p);
        if (bestDistance < 0 || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

PoleSegment ComputePoleSegment(Record* model, Record* flagGraphic, Record* objectGraphic,
                               int mode) {
    const Point flagPoint = NewPosition(flagGraphic);
    const bool onNode = RecGetInt(objectGraphic, A_OBJGRAPH_TYPEGRAPH) == T_NOEUD;
    Point objectPoint = NewPosition(objectGraphic);
    // On a link that has a symbol, the pole meets the middle segment at the fraction p given by
    // the model. With p = 0.25 and a segment from (0,0) to (100,40) that is (25,10). Without a
    // model p is 0, which gives the segment's first point; without a symbol the graphic's own
    // position stays.
    if (!onNode) {
        if (GraphicSymbol(objectGraphic) != nullptr) {
            const auto [a, b] = GetMiddleSegment(objectGraphic);
            const double p = model != nullptr ? RecGetDouble(model, A_CLASSE_POURCENTARC) : 0;
            objectPoint = {(1 - p) * a.x + p * b.x, (1 - p) * a.y + p * b.y};
        }
    }
    PoleSegment s{objectPoint, flagPoint};
    if (mode != kPoleStandard) {
        const std::vector<Point> onFlag = AttachmentPoints(flagGraphic);
        const std::vector<Point> onObject =
            onNode ? AttachmentPoints(objectGraphic) : std::vector<Point>{};
        // When both sides have attachment points, every pair is tried and the closest wins. Object
        // points (0,0) and (10,0) against flag points (12,0) and (30,0) give squares 144, 900, 4
        // and 400, so the pole runs from (10,0) to (12,0).
        if (!onFlag.empty() && !onObject.empty()) {
            double best = -1;
            for (const Point& o : onObject)
                for (const Point& f : onFlag)
                    if (const double d = SquaredDistance(o, f); best < 0 || d < best) {
                        best = d;
                        s = {o, f};
                    }
        } else {
            // At least one list is empty here, as it is for an object that is a link. The empty
            // side keeps its plain position, and the other takes its point nearest to that
            // position.
            s.flagEnd = Nearest(onFlag, objectPoint, flagPoint);
            s.objectEnd = Nearest(onObject, flagPoint, objectPoint);
        }
    }
    if (Clipping()) {
        int flag = 0;
        // The flag end is kept as it was before clipping, so that both ends are clipped along the
        // same line. Aiming the second call at the clipped flag end could tilt it.
        const Point flagEnd = s.flagEnd;
        s.flagEnd = GetSymbolContourPoint(flagGraphic, s.flagEnd, s.objectEnd, flag);
        if (onNode) s.objectEnd = GetSymbolContourPoint(objectGraphic, s.objectEnd, flagEnd, flag);
    }
    return s;
}

namespace {

// The first polyline of the graphic's symbol in drawing order, or null.
Record* FirstLine(const Record* graphic) {
    Record* symbol = GraphicSymbol(graphic);
    if (symbol == nullptr) return nullptr;
    for (Record* item = RecLastMember(R_FIGURINE_ITEM, symbol); item != nullptr && item != symbol;
         item = RecPrevMember(R_FIGURINE_ITEM, item))
        if (RecGetInt(item, A_ITEM_CODE) == kItemPolyline) {
            // The first polyline item settles the answer: if it holds no line record the result is
            // null, and later items are not tried.
            Record* line = RecFirstMember(R_ITEM_POLYLINE, item);
            return line != nullptr && line->tag == T_POLYLINE ? line : nullptr;
        }
    return nullptr;
}

// The first and last points of the line; false unless it has two points at least.
bool LineEnds(Record* line, Record*& first, Record*& last) {
    if (line == nullptr) return false;
    // The chain holds the last point first.
    last = RecFirstMember(R_POLYLINE_PTPL, line);
    first = RecLastMember(R_POLYLINE_PTPL, line);
    // A line with a single point has the same record at both ends of the chain and is refused.
    return first != nullptr && first != line && first != last;
}

} // namespace

bool ReadPoleLine(const Record* poleGraphic, PoleSegment& segment) {
    Record *first = nullptr, *last = nullptr;
    // On failure the caller's segment is left untouched.
    if (!LineEnds(FirstLine(poleGraphic), first, last)) return false;
    segment.objectEnd = {RecGetDouble(first, A_PTPL_X), RecGetDouble(first, A_PTPL_Y)};
    segment.flagEnd = {RecGetDouble(last, A_PTPL_X), RecGetDouble(last, A_PTPL_Y)};
    return true;
}

bool MovePoleLine(Record* poleGraphic, const PoleSegment& s) {
    Record *first = nullptr, *last = nullptr;
    if (!LineEnds(FirstLine(poleGraphic), first, last)) return false;
    // Only the two end points are written; points between them, if there are any, keep their
    // coordinates. The bounds come from the two ends alone: an object end at (10,5) and a flag end
    // at (4,20) give x from 4 to 10 and y from 5 to 20.
    RecSetDouble(first, A_PTPL_X, s.objectEnd.x);
    RecSetDouble(first, A_PTPL_Y, s.objectEnd.y);
    RecSetDouble(last, A_PTPL_X, s.flagEnd.x);
    RecSetDouble(last, A_PTPL_Y, s.flagEnd.y);
    RecSetDouble(poleGraphic, A_OBJGRAPH_XMIN, std::fmin(s.objectEnd.x, s.flagEnd.x));
    RecSetDouble(poleGraphic, A_OBJGRAPH_XMAX, std::fmax(s.objectEnd.x, s.flagEnd.x));
    RecSetDouble(poleGraphic, A_OBJGRAPH_YMIN, std::fmin(s.objectEnd.y, s.flagEnd.y));
    RecSetDouble(poleGraphic, A_OBJGRAPH_YMAX, std::fmax(s.objectEnd.y, s.flagEnd.y));
    return true;
}

// The segment is a copy: one end of it is changed and the whole is returned. It comes back
// unchanged when the pole record or its space cannot be found.
PoleSegment AdjustPoleEnd(Record* poleGraphic, PoleSegment segment, int end) {
    Record* pole = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, poleGraphic));
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, poleGraphic);
    if (pole == nullptr || space == nullptr) return segment;
    Record* flag = RecGetOwner(R_DRAPEAU_HAMPE, pole);
    Record* flagCommon = GetObjectCommonRecord(flag);
    const bool objectEnd = end == kPoleObjectEnd;
    // The flag end belongs to the flag itself, while the object end belongs to the element that
    // owns the flag through the object relation. Its graphic is then looked up in the pole's own
    // space.
    Record* common =
        objectEnd && flagCommon != nullptr ? RecGetOwner(R_OBJAPP_OBJAPP, flagCommon) : flagCommon;
    Record* graphic = common != nullptr ? FindObjectGraphic(common, space) : nullptr;
    const int port = RecGetInt(pole, objectEnd ? A_HAMPE_POBJET : A_HAMPE_PDRAPEAU);
    Point& moved = objectEnd ? segment.objectEnd : segment.flagEnd;
    const Point other = objectEnd ? segment.flagEnd : segment.objectEnd;
    // A port of -2 takes the coordinates stored on the pole and needs no graphic. For other values
    // the port is located on the graphic, and without one the end stays where it was.
    if (port == -2) {
        moved =
            objectEnd
                ? Point{RecGetDouble(pole, A_HAMPE_XOBJET), RecGetDouble(pole, A_HAMPE_YOBJET)}
                : Point{RecGetDouble(pole, A_HAMPE_XDRAPEAU), RecGetDouble(pole, A_HAMPE_YDRAPEAU)};
    } else if (graphic != nullptr) {
        moved = ComputePortPosition(graphic, kPolePortKind, port);
    }
    const bool link = common != nullptr && RecGetInt(common, A_OBJAPP_TYPEAPP) == T_ARC;
    // An end on a link is not clipped, in line with ComputePoleSegment. Otherwise the contour is
    // met on the way to the opposite end, which this function leaves alone.
    if (Clipping() && graphic != nullptr && !link) {
        int contour = 0;
        moved = GetSymbolContourPoint(graphic, moved, other, contour);
    }
    return segment;
}

} // namespace vesk
