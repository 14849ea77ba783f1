// The PostScript device's shapes: each is written between gsave and grestore for every print
// window of the space being written, with the procedures of the file's prolog.
#include <cmath>
#include <vector>

#include "display/colour_table.h"
#include "display/devices/device_dispatch.h"
#include "display/devices/postscript/postscript_device.h"
#include "display/devices/postscript/postscript_output.h"
#include "display/devices/window/window_device.h"
#include "graph/drawings/symbol_items.h"
#include "graph/symbol_shapes.h"
#include "store/store.h"

namespace vesk {
namespace {

// The file's text while a space is written; null otherwise.
std::string* Out() {
    // Writers test this for null first and then do nothing, so drawing calls are harmless while no
    // space is being written.
    PostscriptDeviceState& s = PostscriptDevice();
    return s.space != nullptr ? s.out : nullptr;
}

// Calls fn for the space's windows whose number is 0 and skips the others. Reaching the space
// itself also ends the walk. Callers have already found Out() non-null, so the space is set here.
template <class Fn> void ForEachPrintWindow(Fn fn) {
    Record* space = PostscriptDevice().space;
    for (Record* w = RecFirstMember(R_ESPACE_NUMFEN, space); w != nullptr && w != space;
         w = RecNextMember(R_ESPACE_NUMFEN, w))
        if (RecGetInt(w, A_NUMFEN_NUM) == 0) fn(w);
}

// Gives null for a null item or one of another kind, so callers can read the kind's own attributes
// without a further check.
const Record* ItemRecordOf(const Record* item, int code) {
    return item != nullptr && RecGetInt(item, A_ITEM_CODE) == code ? GetItemRecord(item) : nullptr;
}

struct ShapeRel {
    int rel, x, y;
};

// The item's points oldest first, placed with the transform when `place`.
std::vector<Point> ShapePoints(const Record* item, int code, const PlacementTransform& t,
                               bool place) {
    std::vector<Point> world;
    const Record* shape = ItemRecordOf(item, code);
    if (shape == nullptr) return world;
    // Anything but a polyline or polymarker is read as a polygon, so a new item kind needs its own
    // branch here.
    const ShapeRel k = code == kItemPolyline     ? ShapeRel{R_POLYLINE_PTPL, A_PTPL_X, A_PTPL_Y}
                       : code == kItemPolymarker ? ShapeRel{R_POLYMARKER_PTPM, A_PTPM_X, A_PTPM_Y}
                                                 : ShapeRel{R_POLYGONE_PTPG, A_PTPG_X, A_PTPG_Y};
    // Walks from the last member back to the first, because the member list holds the newest point
    // first.
    for (Record* p = RecLastMember(k.rel, shape); p != nullptr && p != shape;
         p = RecPrevMember(k.rel, p)) {
        const double x = RecGetDouble(p, k.x), y = RecGetDouble(p, k.y);
        world.push_back(place ? TransformPoint(x, y, t) : Point{x, y});
    }
    return world;
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb ColourOf(int index) {
    Rgb c;
    GetPostscriptColor(index, &c.r, &c.g, &c.b);
    return c;
}

// The choice is made when the file is printed: an interpreter that knows colorimage runs the
// colour line, another one the grey line. Both are therefore written each time.
constexpr const char* kColourLines =
    "systemdict /colorimage known\n {%.3f %.3f %.3f setrgbcolor}\n {%.3f  setgray} ifelse\n";

void ColourLines(std::string& out, int index, const char* closing = "") {
    const Rgb c = ColourOf(index);
    // The grey is the plain mean of the three parts: 1, 0.5 and 0 give 0.500.
    PsFormat(out, kColourLines, {c.r, c.g, c.b, (c.r + c.g + c.b) / 3});
    out += closing;
}
// The colour comes after the path is built, which is fine because setting a colour leaves the
// current path alone. The grestore ends the gsave that the shape's writer put out earlier, and
// with it any clip or scale.
void StrokeClosing(std::string& out, int index) {
    ColourLines(out, index, "1 setlinewidth stroke grestore\n");
}
void FillClosing(std::string& out, int index) {
    ColourLines(out, index, "fill grestore\n");
}

// Each pattern lists lengths on and off in turn, then the offset: style 4 gives "[6 3 1 3] 0
// setdash", a dash and a dot. Other styles write nothing and keep the dash already in force.
void DashLine(std::string& out, int style) {
    switch (style) {
    case 2:
        PsFormat(out, "[%d %d] %d setdash\n", {6, 6, 0});
        break;
    case 3:
        PsFormat(out, "[%d %d] %d setdash\n", {2, 5, 0});
        break;
    case 4:
        PsFormat(out, "[%d %d %d %d] %d setdash\n", {6, 3, 1, 3, 0});
        break;
    case 5:
        PsFormat(out, "[%d %d %d %d %d %d] %d setdash\n", {3, 4, 3, 1, 3, 1, 0});
        break;
    default:
        break;
    }
}

void HatchLine(std::string& out, int hatch) {
    constexpr const char* kHatches[] = {"clip\nhorizontals\n", "clip\nverticals\n",
                                        "clip\npositive\n", "clip\nnegative\n"};
    // The shape's path becomes the clip, then the prolog procedure starts a new path of parallel
    // lines across the page. An index outside 1 to 4 writes nothing, so the shape's own path stays
    // current.
    if (hatch >= 1 && hatch <= 4) out += kHatches[hatch - 1];
}

// After a closed path: the hatch and the outline in the fill colour, or the fill.
void CloseFilled(std::string& out) {
    const GraphicAttributes& a = CurrentGraphicAttributes();
    // With a valid hatch the stroke draws the hatch lines, cut to the shape by the clip. Without
    // one it draws the shape's outline, as that path is still current.
    if (a.fillStyle == 3) {
        HatchLine(out, a.hatchIndex);
        StrokeClosing(out, a.fillColor);
    } else {
        FillClosing(out, a.fillColor);
    }
}

// Last to first, so that the first point is on top of the stack.
void PointList(std::string& out, const PsPoint* p, int n) {
    // Points (1,2) and (3,4) come out as "3 4 1 2 ", so the procedure's moveto takes 1 2 and its
    // first lineto 3 4.
    for (int i = n - 1; i >= 0; --i)
        PsFormat(out, "%d %d ", {p[i].x, p[i].y});
}

// Fill style 0 draws an outline; other styles go to CloseFilled. The width is used only for a
// rectangle's outline, as other outlines are 1 wide. The points are a private copy, which lets the
// outline branch change them.
void WriteClosedShape(std::vector<Point> world, double outlineWidth, bool rectangle) {
    std::string* out = Out();
    if (out == nullptr || world.empty()) return;
    const GraphicAttributes& a = CurrentGraphicAttributes();
    const int n = static_cast<int>(world.size());
    *out += "gsave\n";
    ForEachPrintWindow([&](Record* w) {
        if (a.fillStyle == 0) {
            // The first point is repeated to close the outline, then removed again so that the
            // next window starts from the same n points. A rectangle thus sends 5 points: one
            // moveto and four lineto.
            world.push_back(world.front());
            const PsPoint* p = MapPostscriptPoints(w, world.data(), n + 1);
            world.pop_back();
            ColourLines(*out, a.fillColor);
            if (rectangle)
                PsFormat(*out, "%.2f %s\n", {outlineWidth, "setlinewidth"});
            else
                PsFormat(*out, "%d %s\n", {1, "setlinewidth"});
            PointList(*out, p, n + 1);
            if (rectangle)
                PsFormat(*out, "\n%d %s\n", {n + 1, "gpg stroke grestore"});
            else
                PsFormat(*out, "%d %s\n", {n + 1, "gpg stroke grestore\n"});
        } else {
            // The path has to exist before CloseFilled, which clips to it or fills it.
            PointList(*out, MapPostscriptPoints(w, world.data(), n), n);
            PsFormat(*out, "%d %s\n", {n, "gpg\n"});
            CloseFilled(*out);
        }
    });
}

// With `direct` the points are still untransformed and go straight to page units, the same in each
// window. Without it they are already placed, and each window maps them itself.
void WriteLine(const std::vector<Point>& world, const PlacementTransform* direct) {
    std::string* out = Out();
    if (out == nullptr || world.empty()) return;
    const GraphicAttributes& a = CurrentGraphicAttributes();
    const int n = static_cast<int>(world.size());
    ForEachPrintWindow([&](Record* w) {
        *out += "gsave\n";
        // Dash, colour and width must come before the points' procedure, because gpl strokes the
        // path itself.
        DashLine(*out, a.lineStyle);
        ColourLines(*out, a.lineColor);
        PsFormat(*out, "%.2f %s\n", {a.lineWidth, "setlinewidth"});
        if (direct != nullptr) {
            // Already in page units through the published device transform.
            const PlacementTransform& t = *direct;
            // Last to first, as in PointList. An x of 10 with sx 2, m11 1.5 and tx 5 gives 35.
            for (int i = n - 1; i >= 0; --i)
                PsFormat(*out, "%d %d ",
                         {PsTrunc(world[i].x * t.sx * t.m11 + t.tx),
                          PsTrunc(world[i].y * t.m22 * t.sy + t.ty)});
        } else {
            PointList(*out, MapPostscriptPoints(w, world.data(), n), n);
        }
        PsFormat(*out, "\n%d %s\n", {n, "gpl"});
        *out += "stroke grestore\n";
    });
}

// Arcs and circles: angles in degrees as the device writes them, the diameters' ratio and the
// radius in page units.
struct ArcShape {
    Point centre;
    int start = 0, end = 0;
    double ratio = 1, radius = 0;
};

int Degrees(Point c, Point p) {
    // The factor is slightly above 180/pi, so a quarter turn comes to 90.0017 and truncates to 90,
    // not 89. Results run from -180 to 180.
    return PsTrunc(std::atan2(p.y - c.y, p.x - c.x) * 57.296875);
}

// Turns the world distance from centre to rim into a horizontal and a vertical diameter with the
// window's two factors. Factors 2 and 1 with a distance of 10 give 40 and 20: ratio 2, radius 20.
// The absolute value allows for a negative factor.
void SizeArc(ArcShape& s, const Record* window, Point rim, bool whole) {
    const double d = std::hypot(rim.x - s.centre.x, rim.y - s.centre.y);
    double hd = std::abs(2 * RecGetDouble(window, A_NUMFEN_A) * d);
    double vd = std::abs(2 * RecGetDouble(window, A_NUMFEN_C) * d);
    // Arcs use whole diameters and circles keep the fraction: 40.7 gives radius 20 for an arc and
    // 20.35 for a circle.
    if (!whole) hd = PsTrunc(hd), vd = PsTrunc(vd);
    // A zero vertical diameter falls back to ratio 1 instead of dividing by zero.
    s.ratio = vd != 0 ? hd / vd : 1;
    s.radius = std::max(hd, vd) / 2;
}

struct ArcInput {
    Point centre, start, end;
};

// The record holds a centre, a radius and two direction vectors; the vectors are stretched to the
// radius to find the rim points. Centre (10,10), vector (3,4) and radius 10 give a scale of 2 and
// the point (16,18). A zero vector gives scale 0, which puts the point on the centre.
ArcInput ArcPoints(const Record* r, bool closed, const PlacementTransform& t) {
    const bool open = !closed;
    const int base = open ? A_ARCCERCLE_XC : A_ARCCERCLEFERME_XC;
    const int xc = base, yc = open ? A_ARCCERCLE_YC : A_ARCCERCLEFERME_YC;
    const int x1 = open ? A_ARCCERCLE_X1 : A_ARCCERCLEFERME_X1;
    const int y1 = open ? A_ARCCERCLE_Y1 : A_ARCCERCLEFERME_Y1;
    const int x2 = open ? A_ARCCERCLE_X2 : A_ARCCERCLEFERME_X2;
    const int y2 = open ? A_ARCCERCLE_Y2 : A_ARCCERCLEFERME_Y2;
    const int rr = open ? A_ARCCERCLE_R : A_ARCCERCLEFERME_R;
    const double cx = RecGetDouble(r, xc), cy = RecGetDouble(r, yc), radius = RecGetDouble(r, rr);
    const double ux = RecGetDouble(r, x1), uy = RecGetDouble(r, y1);
    const double wx = RecGetDouble(r, x2), wy = RecGetDouble(r, y2);
    const double nu = std::hypot(ux, uy), nw = std::hypot(wx, wy);
    const double su = nu > 0 ? radius / nu : 0;
    // A closed arc scales its end vector by that vector's own length, while an open arc reuses the
    // start's scale.
    const double sw = closed ? (nw > 0 ? radius / nw : 0) : su;
    return {TransformPoint(cx, cy, t), TransformPoint(cx + su * ux, cy + su * uy, t),
            TransformPoint(cx + sw * wx, cy + sw * wy, t)};
}

// The angles are found once from the placed points, as they do not depend on the window; size and
// centre are worked out again for each window.
void WriteArc(const Record* item, const PlacementTransform& t, bool closed) {
    std::string* out = Out();
    const Record* r = ItemRecordOf(item, closed ? kItemClosedArc : kItemArc);
    if (out == nullptr || r == nullptr) return;
    const ArcInput in = ArcPoints(r, closed, t);
    ArcShape s{in.centre, Degrees(in.centre, in.start), Degrees(in.centre, in.end)};
    // Shifts negative angles by a full turn: -90 and -30 become 270 and 330, and 90 and -90 become
    // 90 and 270. For -45 and 45 the start becomes 315 and exceeds the end, which the arc operator
    // accepts by adding 360 to the end.
    if (s.start < 0 && s.end < 0)
        s.start += 360, s.end += 360;
    else if (s.start > 0 && s.end <= 0)
        s.end += 360;
    else if (s.start < 0 && s.end > 0)
        s.start += 360;
    const GraphicAttributes& a = CurrentGraphicAttributes();
    const bool pie = closed && RecGetInt(r, A_ARCCERCLEFERME_SPEC) == kClosedArcPie;
    ForEachPrintWindow([&](Record* w) {
        SizeArc(s, w, in.start, false);
        const PsPoint c = *MapPostscriptPoints(w, &s.centre, 1);
        PsFormat(*out, "%s\n%d %.2f %s\n", {"gsave ", 1, s.ratio, "scale"});
        if (!closed) {
            // The pen is set up before the arc because garcc strokes as soon as it has built the
            // path.
            DashLine(*out, a.lineStyle);
            ColourLines(*out, a.lineColor);
            PsFormat(*out, "%.2f %s\n", {a.lineWidth, "setlinewidth"});
            PsFormat(*out, "%d %d %.2f %d %d ", {c.x, c.y, s.radius, s.start, s.end});
            *out += "garcc grestore\n";
            // Leaves only this window's call; the walk goes on to the next window.
            return;
        }
        // For a pie the centre is pushed again on top of the arc's operands. The procedure's
        // moveto takes it first, so the arc is joined to the centre and closing the path draws the
        // second side. Otherwise closing joins the two ends by a chord.
        const auto arcLine = [&] {
            if (pie)
                PsFormat(*out, "%d %d %.2f %d %d %d %d %s\n",
                         {c.x, c.y, s.radius, s.start, s.end, c.x, c.y, "garccpp"});
            else
                PsFormat(*out, "%d %d %.2f %d %d %s\n",
                         {c.x, c.y, s.radius, s.start, s.end, "garccp"});
        };
        if (a.fillStyle == 0) {
            ColourLines(*out, a.fillColor);
            PsFormat(*out, "%d %s\n", {1, "setlinewidth"});
            arcLine();
            *out += "stroke grestore\n";
        } else {
            // Unlike the outline, the path comes before the colour here, since CloseFilled works
            // on the current path.
            arcLine();
            CloseFilled(*out);
        }
    });
}

// Plus and diagonal-cross markers as pairs of strokes.
void CrossMarkers(std::string& out, const PsPoint* p, int n, double size, bool plus,
                  const Record* window) {
    // Truncated first, then halved as an integer: a factor of 1.5 and a size of 7 give 10.5, then
    // 10, so each arm reaches 5 units from the centre.
    const int h = PsTrunc(RecGetDouble(window, A_NUMFEN_A) * size) / 2;
    ColourLines(out, CurrentGraphicAttributes().markerColor);
    PsFormat(out, "%d %s\n", {1, "setlinewidth"});
    for (int i = n - 1; i >= 0; --i) {
        const int x = p[i].x, y = p[i].y;
        if (plus)
            PsFormat(out, "%d %d %d %d %d %d %d %d ", {x, y - h, x, y + h, x - h, y, x + h, y});
        else
            PsFormat(out, "%d %d %d %d %d %d %d %d ",
                     {x - h, y - h, x + h, y + h, x - h, y + h, x + h, y - h});
    }
    // The procedure repeats one time fewer than its count, so n + 1 draws n markers. It takes two
    // strokes, eight numbers, at each turn.
    PsFormat(out, "\n%d %s\n", {n + 1, "gpplus stroke"});
}

void CircleMarkers(std::string& out, const PsPoint* p, int n, double size, const Record* window) {
    const int s = PsTrunc(RecGetDouble(window, A_NUMFEN_A) * size);
    for (int i = 0; i < n; ++i) {
        // The radius keeps the half that the cross markers drop: a size of 7 units gives 3.50.
        // Each circle is stroked before the next begins, because garccp starts a new path.
        PsFormat(out, "%d %d %.2f %d %d %s\n", {p[i].x, p[i].y, s * 0.5, 0, 360, "garccp"});
        ColourLines(out, CurrentGraphicAttributes().markerColor);
        PsFormat(out, "%d %s\n", {1, "setlinewidth stroke"});
    }
}

// The type selects the shape, and a type outside 1 to 5 writes nothing. Colour comes from the
// current attributes, but type and size are passed in so that special points can bring their own.
void MarkersAt(const std::vector<Point>& world, int type, double size) {
    std::string* out = Out();
    if (out == nullptr || world.empty()) return;
    const int n = static_cast<int>(world.size());
    ForEachPrintWindow([&](Record* w) {
        const PsPoint* p = MapPostscriptPoints(w, world.data(), n);
        switch (type) {
        case 1:
            ColourLines(*out, CurrentGraphicAttributes().markerColor);
            PsFormat(*out, "%d %s\n", {1, "setlinewidth"});
            // A dot is a one-unit diagonal stroke, since a path that only moves to a point would
            // leave no mark.
            for (int i = n - 1; i >= 0; --i)
                PsFormat(*out, "%d %d %d %d ", {p[i].x, p[i].y, p[i].x + 1, p[i].y + 1});
            PsFormat(*out, "\n%d %s\n", {n + 1, "gppoint"});
            break;
        case 2:
        case 3:
            CrossMarkers(*out, p, n, size, true, w);
            // Type 3 adds the diagonal cross over the plus, which makes an eight-armed star.
            if (type == 3) CrossMarkers(*out, p, n, size, false, w);
            break;
        case 4:
            CircleMarkers(*out, p, n, size, w);
            break;
        case 5:
            CrossMarkers(*out, p, n, size, false, w);
            break;
        default:
            break;
        }
    });
}

struct PointAttrs {
    int type, x, y;
};
// Indexed by the point kind, so the order of the rows must match the values of the kind constants.
constexpr PointAttrs kPointAttrs[] = {{T_PTATT, A_PTATT_X, A_PTATT_Y},
                                      {T_PTCONN, A_PTCONN_X, A_PTCONN_Y},
                                      {T_PTHAMPE, A_PTHAMPE_X, A_PTHAMPE_Y},
                                      {T_PTINT, A_PTINT_X, A_PTINT_Y}};

void SpecialPointMarker(int kind, const Record* point, const PlacementTransform& t) {
    // The mask keeps the index within the four rows; the tag test below then turns away a record
    // of another type before its attributes are read.
    const PointAttrs& k = kPointAttrs[kind & 3];
    if (Out() == nullptr || point == nullptr || point->tag != k.type) return;
    const double x = RecGetDouble(point, k.x), y = RecGetDouble(point, k.y);
    // An intermediate point's coordinates are used as they stand, while the other kinds go through
    // the item's transform.
    const Point world = kind == kIntermediatePoint ? Point{x, y} : TransformPoint(x, y, t);
    const PointMarkerSettings& m = GetPointMarkerSettings(kind);
    // The marker writers read the colour from the shared attributes, so it is swapped for this one
    // marker and put back afterwards. Without that, later markers would take this point's colour.
    const int saved = CurrentGraphicAttributes().markerColor;
    SetMarkerColor(m.color);
    MarkersAt({world}, m.type, m.size);
    SetMarkerColor(saved);
}

} // namespace

void WritePostscriptPolyline(const Record* item, const PlacementTransform& t) {
    // Points are passed unplaced, because WriteLine applies the transform itself when it is given
    // one; placing them here too would apply it twice.
    WriteLine(ShapePoints(item, kItemPolyline, t, false), &t);
}

void WritePostscriptPointChain(const Record* item, const PlacementTransform& t) {
    // Reads the same polyline records, but places each point first and leaves the step to page
    // units to each window's mapping.
    WriteLine(ShapePoints(item, kItemPolyline, t, true), nullptr);
}

void WritePostscriptMarkers(const Record* item, const PlacementTransform& t) {
    const GraphicAttributes& a = CurrentGraphicAttributes();
    MarkersAt(ShapePoints(item, kItemPolymarker, t, true), a.markerType, a.markerSize);
}

void WritePostscriptPolygon(const Record* item, const PlacementTransform& t) {
    WriteClosedShape(ShapePoints(item, kItemPolygon, t, true), 1, false);
}

void WritePostscriptRectangle(const Record* item, const PlacementTransform& t) {
    const Record* r = ItemRecordOf(item, kItemRectangle);
    if (r == nullptr) return;
    const double x1 = RecGetDouble(r, A_RECTANGLE_X1), y1 = RecGetDouble(r, A_RECTANGLE_Y1);
    const double x2 = RecGetDouble(r, A_RECTANGLE_X2), y2 = RecGetDouble(r, A_RECTANGLE_Y2);
    // The stored corners may be any two opposite ones, so they are sorted first. The four corners
    // then go round the edge in order and are transformed one by one.
    const double l = std::min(x1, x2), rt = std::max(x1, x2);
    const double b = std::min(y1, y2), tp = std::max(y1, y2);
    WriteClosedShape({TransformPoint(l, b, t), TransformPoint(l, tp, t), TransformPoint(rt, tp, t),
                      TransformPoint(rt, b, t)},
                     CurrentGraphicAttributes().lineWidth, true);
}

void WritePostscriptCircle(const Record* item, const PlacementTransform& t) {
    std::string* out = Out();
    const Record* r = ItemRecordOf(item, kItemCircle);
    if (out == nullptr || r == nullptr) return;
    ArcShape s;
    s.centre = TransformPoint(RecGetDouble(r, A_CERCLE_X1), RecGetDouble(r, A_CERCLE_Y1), t);
    // The second stored point lies on the circle; only its distance from the centre matters, as
    // the arc always runs from 0 to 360.
    const Point rim = TransformPoint(RecGetDouble(r, A_CERCLE_X2), RecGetDouble(r, A_CERCLE_Y2), t);
    const GraphicAttributes& a = CurrentGraphicAttributes();
    ForEachPrintWindow([&](Record* w) {
        // Overwrites ratio and radius for this window, so nothing carries over from the one
        // before.
        SizeArc(s, w, rim, true);
        const PsPoint c = *MapPostscriptPoints(w, &s.centre, 1);
        PsFormat(*out, "%s\n%d %.2f %s\n", {"gsave ", 1, s.ratio, "scale"});
        PsFormat(*out, "%d %d %.2f %d %d %s\n", {c.x, c.y, s.radius, 0, 360, "garccp"});
        if (a.fillStyle == 0) {
            ColourLines(*out, a.fillColor);
            PsFormat(*out, "%d %s\n", {1, "setlinewidth stroke grestore"});
        } else {
            CloseFilled(*out);
        }
    });
}

void WritePostscriptOpenArc(const Record* item, const PlacementTransform& t) {
    WriteArc(item, t, false);
}

void WritePostscriptClosedArc(const Record* item, const PlacementTransform& t) {
    WriteArc(item, t, true);
}

void WritePostscriptAttachPointMarker(const Record* point, const PlacementTransform& t) {
    SpecialPointMarker(kAttachPoint, point, t);
}
void WritePostscriptConnectionPointMarker(const Record* point, const PlacementTransform& t) {
    SpecialPointMarker(kConnectionPoint, point, t);
}
void WritePostscriptPolePointMarker(const Record* point, const PlacementTransform& t) {
    SpecialPointMarker(kPolePoint, point, t);
}
void WritePostscriptIntermediatePointMarker(const Record* point, const PlacementTransform& t) {
    SpecialPointMarker(kIntermediatePoint, point, t);
}

} // namespace vesk
