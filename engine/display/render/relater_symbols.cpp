// The symbols of rerouters (an arc joining two links at their node) and relaters (a line
// between the closest connection points of two objects), built in space coordinates.
#include <cmath>
#include <vector>

#include "display/render/link_graphics.h"
#include "display/render/link_positions.h"
#include "graph/drawings/symbol_items.h"
#include "graph/geometry.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/query/port_position.h"
#include "graph/symbol_arrow.h"
#include "graph/symbol_shapes.h"
#include "store/constructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

constexpr double kRelaterArrowFactor = 1.9;
constexpr double kRerouterArrowFactor = 2.0;

// Both builders call this before they check their input, so one that gives up early still leaves
// the graphic with an empty symbol attached, and its box as it was.
Record* NewSymbolOf(Record* graphic) {
    Record* symbol = RecCreateFIGURINE();
    RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, graphic);
    return symbol;
}

void SetBox(Record* graphic, double xmin, double ymin, double xmax, double ymax) {
    RecSetDouble(graphic, A_OBJGRAPH_XMIN, xmin);
    RecSetDouble(graphic, A_OBJGRAPH_YMIN, ymin);
    RecSetDouble(graphic, A_OBJGRAPH_XMAX, xmax);
    RecSetDouble(graphic, A_OBJGRAPH_YMAX, ymax);
}

// The base size of an arrowhead, taken from the space so that it follows the space's zoom and
// precision; each builder multiplies it by its own factor.
double SpaceArrowUnit(Record* graphic) {
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    return space != nullptr
               ? RecGetDouble(space, A_ESPACE_ZOOMP) * RecGetDouble(space, A_ESPACE_PRECISION)
               : 0;
}

bool ArrowAtOrigin(int mode) {
    return mode == F_ORIGIN || mode == F_ENDPOINTS;
}
bool ArrowAtExtremity(int mode) {
    return mode == F_EXTREMITY || mode == F_ENDPOINTS;
}

// Where a graphic stands: a changed or never drawn graphic at its new place, a drawn one where
// it was drawn.
Point GraphicPoint(const Record* g) {
    const int status = GetGraphicStatus(g);
    if (status == kGraphicDisplayed || status == kGraphicHidden)
        return {RecGetDouble(g, A_OBJGRAPH_X), RecGetDouble(g, A_OBJGRAPH_Y)};
    return {RecGetDouble(g, A_OBJGRAPH_NEWX), RecGetDouble(g, A_OBJGRAPH_NEWY)};
}

// The points a relater end may join on the object in the space: the port's position for a
// port number, else its ports, its own position (not for a link) and its symbol's pole points.
std::vector<Point> Candidates(Record* object, int port, Record* space) {
    // An empty result means that the object has no graphic in this space, and BuildRelaterSymbol
    // then draws no line. The order of the points matters, because the earlier one wins when two
    // are equally close.
    std::vector<Point> out;
    Record* common = GetObjectCommonRecord(object);
    Record* g = common != nullptr ? FindObjectGraphic(common, space) : nullptr;
    if (g == nullptr) return out;
    if (port != -1) {
        // A chosen port is the only candidate, so the line stays on it even when another point of
        // the object is closer.
        out.push_back(ComputePortPosition(g, kPolePortKind, port));
        return out;
    }
    std::vector<Record*> ports;
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* c) {
        if (RecGetInt(c, A_OBJAPP_TYPEAPP) == T_POINTOBJET) ports.push_back(c);
    });
    // Oldest port first.
    for (auto it = ports.rbegin(); it != ports.rend(); ++it)
        if (Record* pg = FindObjectGraphic(*it, space)) out.push_back(GraphicPoint(pg));
    if (object->tag != T_ARC) out.push_back(GraphicPoint(g));
    if (Record* symbol = GraphicSymbol(g)) {
        // Pole points are stored in the symbol's own coordinates, and the graphic's transform
        // brings them into the space, where they can be compared with the other candidates.
        const PlacementTransform t = GetElementTransform(g);
        for (Record* item = RecLastMember(R_FIGURINE_ITEM, symbol);
             item != nullptr && item != symbol; item = RecPrevMember(R_FIGURINE_ITEM, item)) {
            if (RecGetInt(item, A_ITEM_CODE) != kItemPolePort) continue;
            Record* p = RecFirstMember(R_ITEM_PTHAMPE, item);
            if (p != nullptr && p != item)
                out.push_back(
                    TransformPoint(RecGetDouble(p, A_PTHAMPE_X), RecGetDouble(p, A_PTHAMPE_Y), t));
        }
    }
    return out;
}

// The unit vector from a to b; (0, 0) for coinciding points.
Point Direction(Point a, Point b) {
    const double l = GetSegmentLength(a, b);
    return l > 0 ? Point{(b.x - a.x) / l, (b.y - a.y) / l} : Point{0, 0};
}

} // namespace

void BuildRelaterSymbol(Record* relater, Record* firstEnd, Record* secondEnd, Record* graphic) {
    Record* symbol = NewSymbolOf(graphic);
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    if (firstEnd == nullptr || secondEnd == nullptr || space == nullptr) return;
    const std::vector<Point> first =
        Candidates(firstEnd, RecGetInt(relater, A_TRAITUNION_NUMPT1), space);
    const std::vector<Point> second =
        Candidates(secondEnd, RecGetInt(relater, A_TRAITUNION_NUMPT2), space);
    if (first.empty() || second.empty()) return;
    // The closest pair; the first found wins a tie.
    Point p1 = first[0], p2 = second[0];
    // The negative start lets the first pair in whatever its distance, and the strict comparison
    // keeps the earlier pair on a tie.
    double best = -1;
    for (const Point& a : first)
        for (const Point& b : second)
            if (const double d = GetSegmentLength(a, b); best < 0 || d < best) {
                best = d;
                p1 = a;
                p2 = b;
            }
    Record* item = RecCreateITEM(symbol);
    RecSetInt(item, A_ITEM_CODE, kItemPolyline);
    Record* line = RecCreatePOLYLINE(item);
    AddShapePoint(line, kItemPolyline, p1.x, p1.y, 1);
    AddShapePoint(line, kItemPolyline, p2.x, p2.y, 2);
    SetBox(graphic, std::fmin(p1.x, p2.x), std::fmin(p1.y, p2.y), std::fmax(p1.x, p2.x),
           std::fmax(p1.y, p2.y));
    // Coinciding ends give no direction for an arrowhead. The line and the box are already in
    // place by then.
    if (best == 0) return;
    const int mode = RecGetInt(relater, A_TRAITUNION_TYPEFLECHE);
    const double size = kRelaterArrowFactor * SpaceArrowUnit(graphic);
    // Points from the second end to the first, so each arrowhead points outwards along the line.
    // For ends at (0, 0) and (10, 0), u is (-1, 0) at the first and -u is (1, 0) at the second.
    const Point u = Direction(p2, p1);
    if (ArrowAtOrigin(mode)) AddPolygonItem(symbol, p1.x, p1.y, size, u.x, u.y);
    if (ArrowAtExtremity(mode)) AddPolygonItem(symbol, p2.x, p2.y, size, -u.x, -u.y);
}

void BuildRerouterSymbol(Record* rerouter, Record* firstLink, Record* secondLink, Record* node,
                         Record* graphic) {
    Record* symbol = NewSymbolOf(graphic);
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    if (firstLink == nullptr || secondLink == nullptr || node == nullptr || space == nullptr)
        return;
    // In each pair the first point is the link's end at the node and the second is the next point
    // along the link, so both segments lead away from the node.
    const auto [a0, a1] = ComputeLinkEndPositions(firstLink, node, space);
    const auto [b0, b1] = ComputeLinkEndPositions(secondLink, node, space);
    const double a = GetSegmentLength(a0, a1);
    const double b = GetSegmentLength(b0, b1);
    // A link end without length gives no arc.
    if (!(a > 0) || !(b > 0)) return;
    const double f = RecGetDouble(rerouter, A_INDIC_DISTANCE);
    // The distance is a fraction of the shorter segment, and the longer one is scaled down so that
    // both arc ends lie equally far along their links. With f = 0.5, a = 10 and b = 4, fa is 0.2
    // and fb is 0.5, which is 2 units on each.
    const double fa = b <= a ? f * b / a : f;
    const double fb = b <= a ? f : f * a / b;
    const Point pa{a0.x + (a1.x - a0.x) * fa, a0.y + (a1.y - a0.y) * fa};
    const Point pb{b0.x + (b1.x - b0.x) * fb, b0.y + (b1.y - b0.y) * fb};
    const Point m{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
    // Positive when the second link lies counterclockwise from the first, with y upwards. The two
    // branches swap the arc's ends accordingly, so that it runs counterclockwise from `from` to
    // `to` in both.
    const double cross = (b1.y - b0.y) * (a1.x - a0.x) - (b1.x - b0.x) * (a1.y - a0.y);
    Point c, from, to;
    if (cross <= 0) {
        c = {m.x + (pb.y - pa.y), m.y + (pa.x - pb.x)};
        from = pb;
        to = pa;
    } else {
        // The centre lies on the perpendicular through the middle of pa-pb, as far from it as pa
        // is from pb, on the node's side, so the arc bulges away from the node. With the node at
        // (0, 0), pa (2, 0) and pb (0, 2), the centre is (-1, -1).
        c = {m.x + (pa.y - pb.y), m.y + (pb.x - pa.x)};
        from = pa;
        to = pb;
    }
    // The centre is equally far from pa and pb, so one radius serves both ends. In the example
    // above it is the square root of 10.
    const double r = GetSegmentLength(pa, c);
    Record* item = RecCreateITEM(symbol);
    RecSetInt(item, A_ITEM_CODE, kItemArc);
    Record* arc = RecCreateARCCERCLE(item);
    RecSetDouble(arc, A_ARCCERCLE_XC, c.x);
    RecSetDouble(arc, A_ARCCERCLE_YC, c.y);
    // The arc's ends are stored relative to its centre, unlike the centre itself, which is in
    // space coordinates.
    RecSetDouble(arc, A_ARCCERCLE_X1, from.x - c.x);
    RecSetDouble(arc, A_ARCCERCLE_Y1, from.y - c.y);
    RecSetDouble(arc, A_ARCCERCLE_X2, to.x - c.x);
    RecSetDouble(arc, A_ARCCERCLE_Y2, to.y - c.y);
    RecSetDouble(arc, A_ARCCERCLE_R, r);
    // The box takes in the whole circle, not only the arc drawn.
    SetBox(graphic, c.x - r, c.y - r, c.x + r, c.y + r);

    const int mode = RecGetInt(rerouter, A_INDIC_TYPEFLECHE);
    const double size = kRerouterArrowFactor * SpaceArrowUnit(graphic) * ArrowScaling();
    // The tangent at the end, turned away from the arc's other end.
    auto arrow = [&](Point at, Point other) {
        Point t{-(at.y - c.y), at.x - c.x};
        const double l = std::hypot(t.x, t.y);
        // When both links leave the node along the same line in the same direction, pa, pb and the
        // centre can coincide; there is then no tangent and no arrowhead.
        if (!(l > 0)) return;
        t = {t.x / l, t.y / l};
        // At pa (2, 0) with the centre (-1, -1) the tangent runs along (-1, 3), towards pb (0, 2).
        // The dot product is negative, so it is turned to (1, -3).
        if ((at.x - other.x) * t.x + (at.y - other.y) * t.y < 0) t = {-t.x, -t.y};
        AddPolygonItem(symbol, at.x, at.y, size, t.x, t.y);
    };
    // The origin arrow belongs to the first link and the extremity arrow to the second, whichever
    // way round the arc itself was stored.
    if (ArrowAtOrigin(mode)) arrow(pa, pb);
    if (ArrowAtExtremity(mode)) arrow(pb, pa);
}

} // namespace vesk
