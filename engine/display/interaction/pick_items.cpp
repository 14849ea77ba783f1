// Hitting a symbol's items with the placement and attributes they are drawn with.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "display/devices/window/window_device.h"
#include "display/interaction/picking.h"
#include "display/render/subsymbol_bound.h"
#include "graph/drawings/symbol_bounds.h"
#include "graph/drawings/symbol_items.h"
#include "graph/subsymbol_placement.h"
#include "store/store.h"

namespace vesk {
namespace {

// Codes of the two items whose points PointItemHit takes as stored, without the symbol's
// placement.
constexpr int kItemLinkPoint = 950;
constexpr int kItemLinkEnd = 951;

double Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Projects p on the segment and clamps to its ends. For a = (0, 0), b = (10, 0) and p = (13, 4), t
// is 1.3, clamped to 1, so the distance is 5, measured from b.
double SegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A segment of no length would divide by zero below; it counts as a point.
    if (length2 == 0) return Distance(p, a);
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return Distance(p, {a.x + t * dx, a.y + t * dy});
}

// Even-odd rule over the closed outline.
bool InsidePolygon(Point p, const std::vector<Point>& poly) {
    bool inside = false;
    // For an empty outline j wraps round, but the loop body never runs and the result is false.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        // An edge counts only when its ends lie on different sides of p's height, so a vertex at
        // that height is not counted twice, and a level edge never reaches the division by b.y -
        // a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Gives the placed points of a polyline, polymarker or polygon. Any code but the first two is read
// as a polygon, so callers must pass only these three.
std::vector<Point> ShapePoints(const Record* item, const PlacementTransform& t) {
    std::vector<Point> out;
    Record* shape = GetItemRecord(item);
    if (shape == nullptr) return out;
    int rel = 0, ax = 0, ay = 0;
    switch (RecGetInt(item, A_ITEM_CODE)) {
    case kItemPolyline:
        rel = R_POLYLINE_PTPL, ax = A_PTPL_X, ay = A_PTPL_Y;
        break;
    case kItemPolymarker:
        rel = R_POLYMARKER_PTPM, ax = A_PTPM_X, ay = A_PTPM_Y;
        break;
    default:
        rel = R_POLYGONE_PTPG, ax = A_PTPG_X, ay = A_PTPG_Y;
        break;
    }
    // Walks the chain backwards, ending at null or on coming back to the shape. The reversal does
    // no harm, as neighbouring points stay neighbours.
    for (Record* p = RecLastMember(rel, shape); p != nullptr && p != shape;
         p = RecPrevMember(rel, p))
        out.push_back(TransformPoint(RecGetDouble(p, ax), RecGetDouble(p, ay), t));
    return out;
}

// The length a unit along x has after placement: m11 = 0 and m21 = 2, a quarter turn with
// doubling, gives 2. Mode 0 counts as unscaled, and the matrix is not read.
double ScaleOf(const PlacementTransform& t) {
    return t.mode == 0 ? 1.0 : std::hypot(t.m11, t.m21);
}

// State shared by the whole nested walk. The path grows and shrinks with the depth, the text
// attributes are restored after each subsymbol, and the budget is never given back.
struct Walk {
    Point p;
    double tolerance;
    PlacementTransform toDevice; // world units to device units
    bool sized = false;          // whether toDevice is known
    TextAttributes text = DefaultTextAttributes();
    std::vector<const Record*> path; // symbols being walked, so that none walks itself
    SubsymbolItemBudget budget;      // what cannot be drawn is not hit either
};

// A Point hit ends the walk at every level, while a Shape hit may still be replaced by an item
// walked later.
enum class Hit { None, Shape, Point };

// Only label ports depend on the marker setting; when their marker is hidden they cannot be hit.
bool PointItemShown(int code) {
    return code != kItemLabelPort || GetPointMarkerSettings(kAttachPoint).shown;
}

// The point of a port or link-point item: symbol points placed, link points as stored.
bool PointItemHit(const Record* item, int code, const PlacementTransform& t, const Walk& w) {
    const Record* r = GetItemRecord(item);
    if (r == nullptr || !PointItemShown(code)) return false;
    Point at;
    switch (r->tag) {
    case T_PTATT:
        at = {RecGetDouble(r, A_PTATT_X), RecGetDouble(r, A_PTATT_Y)};
        break;
    case T_PTCONN:
        at = {RecGetDouble(r, A_PTCONN_X), RecGetDouble(r, A_PTCONN_Y)};
        break;
    case T_PTHAMPE:
        at = {RecGetDouble(r, A_PTHAMPE_X), RecGetDouble(r, A_PTHAMPE_Y)};
        break;
    case T_PTINT:
        at = {RecGetDouble(r, A_PTINT_X), RecGetDouble(r, A_PTINT_Y)};
        break;
    default:
        return false;
    }
    if (code != kItemLinkPoint && code != kItemLinkEnd) at = TransformPoint(at.x, at.y, t);
    // Strictly less, unlike the line tests: with a tolerance of 0 no point item is hit.
    return Distance(w.p, at) < w.tolerance;
}

bool TextHit(const Record* r, const PlacementTransform& t, const Walk& w) {
    const char16_t* memo = RecGetString(r, A_TEXTE_MEMO);
    const std::u16string_view text = memo != nullptr ? memo : u"";
    // A copy, so that the scaling holds for this text alone. A size of 2 under a scale of 3 is
    // measured as 6.
    TextAttributes a = w.text;
    a.size *= ScaleOf(t);
    const Box b = TextBoundingBox(
        TransformPoint(RecGetDouble(r, A_TEXTE_X), RecGetDouble(r, A_TEXTE_Y), t), text, a);
    return w.p.x > b.xmin && w.p.x < b.xmax && w.p.y > b.ymin && w.p.y < b.ymax;
}

bool ArcHit(const Record* r, const PlacementTransform& t, const Walk& w) {
    const Point c =
        TransformPoint(RecGetDouble(r, A_ARCCERCLE_XC), RecGetDouble(r, A_ARCCERCLE_YC), t);
    const Point s =
        TransformPoint(RecGetDouble(r, A_ARCCERCLE_X1), RecGetDouble(r, A_ARCCERCLE_Y1), t);
    const Point e =
        TransformPoint(RecGetDouble(r, A_ARCCERCLE_X2), RecGetDouble(r, A_ARCCERCLE_Y2), t);
    // The radius is measured between the placed start and centre, so it already includes the
    // scale. With radius 10 and tolerance 0.5, distances from 9.5 to 10.5 hit, provided the angle
    // lies within the arc.
    return std::abs(Distance(w.p, c) - Distance(s, c)) <= w.tolerance &&
           IsPointInArcSector(c, s, e, w.p, false);
}

bool ClosedArcHit(const Record* r, const PlacementTransform& t, const Walk& w) {
    // Takes the point back into the symbol's own coordinates, where the stored radius holds
    // unscaled. The tolerance plays no part, as the shape is tested as a filled area.
    const Point q = InverseTransformPoint(w.p, t);
    const Point c{RecGetDouble(r, A_ARCCERCLEFERME_XC), RecGetDouble(r, A_ARCCERCLEFERME_YC)};
    const Point s{RecGetDouble(r, A_ARCCERCLEFERME_X1), RecGetDouble(r, A_ARCCERCLEFERME_Y1)};
    const Point e{RecGetDouble(r, A_ARCCERCLEFERME_X2), RecGetDouble(r, A_ARCCERCLEFERME_Y2)};
    const bool chord = RecGetInt(r, A_ARCCERCLEFERME_SPEC) != kClosedArcPie;
    return Distance(q, c) <= RecGetDouble(r, A_ARCCERCLEFERME_R) &&
           IsPointInArcSector(c, s, e, q, chord);
}

// Lines, arcs and markers are hit within the tolerance; polygons, rectangles, circles, closed arcs
// and texts only when the point lies inside them.
Hit ShapeHit(const Record* item, int code, const PlacementTransform& t, const Walk& w) {
    const Record* r = GetItemRecord(item);
    switch (code) {
    case kItemPolyline: {
        const std::vector<Point> pts = ShapePoints(item, t);
        // Starts at the second point, so a polyline of one point has no segment to hit.
        for (std::size_t i = 1; i < pts.size(); ++i)
            if (SegmentDistance(w.p, pts[i - 1], pts[i]) <= w.tolerance) return Hit::Shape;
        return Hit::None;
    }
    case kItemPolymarker:
        for (const Point& q : ShapePoints(item, t))
            if (Distance(w.p, q) <= w.tolerance) return Hit::Shape;
        return Hit::None;
    case kItemPolygon: {
        const std::vector<Point> pts = ShapePoints(item, t);
        return pts.size() >= 3 && InsidePolygon(w.p, pts) ? Hit::Shape : Hit::None;
    }
    case kItemRectangle: {
        if (r == nullptr) return Hit::None;
        const double x1 = RecGetDouble(r, A_RECTANGLE_X1), y1 = RecGetDouble(r, A_RECTANGLE_Y1);
        const double x2 = RecGetDouble(r, A_RECTANGLE_X2), y2 = RecGetDouble(r, A_RECTANGLE_Y2);
        // The corners are placed one by one, in order round the outline, so a turned rectangle is
        // tested as it lies and not by its upright bounds.
        const std::vector<Point> pts{TransformPoint(x1, y1, t), TransformPoint(x2, y1, t),
                                     TransformPoint(x2, y2, t), TransformPoint(x1, y2, t)};
        return InsidePolygon(w.p, pts) ? Hit::Shape : Hit::None;
    }
    case kItemCircle: {
        if (r == nullptr) return Hit::None;
        const Point c =
            TransformPoint(RecGetDouble(r, A_CERCLE_X1), RecGetDouble(r, A_CERCLE_Y1), t);
        const double radius = RecGetDouble(r, A_CERCLE_RAYON) * ScaleOf(t);
        return Distance(w.p, c) <= radius ? Hit::Shape : Hit::None;
    }
    case kItemArc:
        return r != nullptr && ArcHit(r, t, w) ? Hit::Shape : Hit::None;
    case kItemClosedArc:
        return r != nullptr && ClosedArcHit(r, t, w) ? Hit::Shape : Hit::None;
    case kItemText:
        return r != nullptr && TextHit(r, t, w) ? Hit::Shape : Hit::None;
    case kItemLabelPort:
    case kItemLinkPort:
    case kItemPolePort:
    case kItemLinkPoint:
    case kItemLinkEnd:
        return PointItemHit(item, code, t, w) ? Hit::Point : Hit::None;
    default:
        return Hit::None;
    }
}

// Attribute items change only what text boxes measure.
void ApplyTextItem(const Record* item, int code, Walk& w) {
    const Record* r = GetItemRecord(item);
    if (r == nullptr) return;
    switch (code) {
    case kItemTextHeight:
        w.text.size = RecGetDouble(r, A_TEXTEHEIGHT_R);
        break;
    case kItemTextExpansion:
        w.text.expansion = RecGetDouble(r, A_TEXTEEXPAN_R);
        break;
    case kItemTextSpacing:
        w.text.spacing = RecGetDouble(r, A_TEXTEESPAC_R);
        break;
    case kItemTextPrecision:
        w.text.precision = RecGetInt(r, A_TEXTEPREC_N);
        break;
    case kItemTextPath:
        w.text.path = RecGetInt(r, A_TEXTEPATH_N);
        break;
    case kItemTextAlignment:
        w.text.horizontal = RecGetInt(r, A_TEXTEALIGN_H);
        w.text.vertical = RecGetInt(r, A_TEXTEALIGN_V);
        break;
    default:
        break;
    }
}

// The walk of one symbol; `owner` is the subsymbol item of the top symbol being walked.
Hit WalkSymbol(const Record* symbol, const PlacementTransform& t, Walk& w, ItemHit& hit,
               const Record* owner) {
    // Stops a symbol that contains itself, directly or through others, and nesting beyond the
    // depth limit. The same symbol may still appear several times side by side, as the path holds
    // only the symbols now open.
    if (symbol == nullptr || w.path.size() == kMaxSubsymbolDepth ||
        std::ranges::find(w.path, symbol) != w.path.end())
        return Hit::None;
    w.path.push_back(symbol);
    Hit result = Hit::None;
    auto* s = const_cast<Record*>(symbol);
    for (Record* item = RecLastMember(R_FIGURINE_ITEM, s); item != nullptr && item != s;
         item = RecPrevMember(R_FIGURINE_ITEM, item)) {
        // Each item takes from the budget, attribute items included, and nested symbols draw on
        // the same one. When it refuses, the walk stops and keeps the hit found so far.
        if (!w.budget.Take()) break;
        const int code = RecGetInt(item, A_ITEM_CODE);
        if (IsAttributeItemCode(code)) {
            ApplyTextItem(item, code, w);
            continue;
        }
        if (code == kItemSubsymbol) {
            const Record* sub = GetItemRecord(item);
            const Record* drawn = sub != nullptr
                                      ? RecGetOwner(R_FIGURINE_SOUSFIG, const_cast<Record*>(sub))
                                      : nullptr;
            if (drawn == nullptr) continue;
            // Combines the subsymbol's placement with the enclosing one, so that nested items are
            // placed directly in the coordinates of the tested point.
            const PlacementTransform placed = ComposeTransforms(t, SubsymbolPlacement(sub));
            // Not drawn, so not hit.
            if (w.sized &&
                SymbolSmallerThanADeviceUnit(drawn, ComposeTransforms(w.toDevice, placed)))
                continue;
            // A separate result, copied only on a hit, so that a miss in the subsymbol leaves an
            // earlier hit untouched.
            ItemHit inner;
            // The subsymbol starts with the text attributes in force here, but its own changes
            // must not reach the items after it.
            const TextAttributes kept = w.text;
            // The outermost subsymbol item is passed down unchanged: if A holds B and B holds C, a
            // hit in C reports the item of A that places B.
            const Hit h = WalkSymbol(drawn, placed, w, inner, owner != nullptr ? owner : item);
            w.text = kept;
            if (h == Hit::None) continue;
            hit = inner;
            result = h;
            if (h == Hit::Point) break;
            continue;
        }
        const Hit h = ShapeHit(item, code, t, w);
        if (h == Hit::None) continue;
        // Overwrites any earlier Shape hit, so of several shapes under the point the last one
        // walked is reported.
        hit = {item, owner};
        result = h;
        if (h == Hit::Point) break;
    }
    // Must match the push above; the loop is therefore left by break and not by return.
    w.path.pop_back();
    return result;
}

} // namespace

// Tests the point against the placed symbol and its subsymbols; a miss gives a default ItemHit.
// The device unit is a length in world units and serves only to skip subsymbols too small to be
// drawn.
ItemHit HitTestSymbolItems(Point p, const Record* symbol, const PlacementTransform& t,
                           double tolerance, double deviceUnit) {
    Walk w{p, tolerance};
    // A unit that is zero, negative or not finite turns the size test off. A unit of 0.5 gives a
    // factor of 2, so 3 world units span 6 device units.
    if (deviceUnit > 0 && std::isfinite(deviceUnit)) {
        w.toDevice.m11 = w.toDevice.m22 = 1 / deviceUnit;
        w.toDevice.mode = kTransformTranslation | kTransformLinear;
        w.sized = true;
    }
    ItemHit hit;
    WalkSymbol(symbol, t, w, hit, nullptr);
    return hit;
}

// Tests the angle only, going counterclockwise from start to end; the distance from the centre is
// left to the callers.
bool IsPointInArcSector(Point centre, Point start, Point end, Point p, bool chord) {
    const double tau = 2 * std::numbers::pi;
    auto angle = [&](Point q) {
        const double a = std::atan2(q.y - centre.y, q.x - centre.x);
        return a < 0 ? a + tau : a;
    };
    const double a0 = angle(start);
    double sweep = angle(end) - a0;
    // Handles arcs crossing angle 0: from 270 to 90 degrees the sweep is -180 + 360 = 180, and a
    // point at 0 degrees lies at 90, inside. Equal start and end angles give a full turn.
    if (sweep <= 0) sweep += tau;
    double at = angle(p) - a0;
    if (at < 0) at += tau;
    if (at > sweep) return false;
    if (!chord) return true;
    // Beyond the chord: on the other side of it from the centre.
    const double side = (end.x - start.x) * (p.y - start.y) - (end.y - start.y) * (p.x - start.x);
    const double centreSide =
        (end.x - start.x) * (centre.y - start.y) - (end.y - start.y) * (centre.x - start.x);
    // Opposite signs mean opposite sides, and a point on the chord counts. With centre (0, 0),
    // start (1, 0) and end (0, 1), centreSide is 1; (0.6, 0.6) gives -0.2 and is in, (0.2, 0.2)
    // gives 0.6 and is out.
    return side * centreSide <= 0;
}

} // namespace vesk
