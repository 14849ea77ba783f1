// The drawing primitives of the window device: every point is placed with the item's
// transform, converted to pixels of the current space's window record, drawn into its backing
// (or the metafile or printer context) and added to the refresh rectangle.
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_state.h"
#include "graph/drawings/symbol_items.h"
#include "graph/symbol_shapes.h"
#include "platform/gdi/draw.h"
#include "store/store.h"

namespace vesk {
namespace {

// The item's own record when the item is of that kind, else null.
const Record* ItemRecordOf(const Record* item, int code) {
    return item != nullptr && RecGetInt(item, A_ITEM_CODE) == code ? GetItemRecord(item) : nullptr;
}

// The relation that holds a shape's points, with the attributes of their coordinates.
struct ShapeRel {
    int rel, x, y;
};

// The item's points oldest first, placed with the transform when `place`.
std::span<const Point> ShapePoints(const Record* item, const PlacementTransform& t, bool place) {
    // The returned span looks into this shared vector, so it holds only until the next call here
    // or to WindowDrawWindowPolygon, which refills it.
    std::vector<Point>& world = WindowDevice().world;
    world.clear();
    const int code = item != nullptr ? RecGetInt(item, A_ITEM_CODE) : 0;
    if (code != kItemPolyline && code != kItemPolymarker && code != kItemPolygon) return {};
    Record* shape = GetItemRecord(item);
    if (shape == nullptr) return {};
    const ShapeRel k = code == kItemPolyline     ? ShapeRel{R_POLYLINE_PTPL, A_PTPL_X, A_PTPL_Y}
                       : code == kItemPolymarker ? ShapeRel{R_POLYMARKER_PTPM, A_PTPM_X, A_PTPM_Y}
                                                 : ShapeRel{R_POLYGONE_PTPG, A_PTPG_X, A_PTPG_Y};
    // Walks from the last member back to the first; the walk ends on null or on coming round to
    // the shape itself.
    for (Record* p = RecLastMember(k.rel, shape); p != nullptr && p != shape;
         p = RecPrevMember(k.rel, p)) {
        const double x = RecGetDouble(p, k.x), y = RecGetDouble(p, k.y);
        world.push_back(place ? TransformPoint(x, y, t) : Point{x, y});
    }
    return world;
}

// The result has the count WorldToPixels returns, which callers must use instead of world.size().
// `extra` reserves room behind the points without counting it in the span.
std::span<gdi::Point> ToPixels(const Record* numfen, std::span<const Point> world, int flags = 0,
                               std::size_t extra = 0) {
    gdi::Point* out = ReservePointBuffer(world.size() + extra);
    const int n = WorldToPixels(numfen, world, out, flags);
    return {out, static_cast<std::size_t>(n)};
}

// A nonzero result from AddRefreshPoint means that no further points need adding, so the loop
// stops there.
void AddRefreshPoints(const Record* numfen, std::span<const gdi::Point> points) {
    for (const gdi::Point& p : points)
        if (AddRefreshPoint(numfen, p.x, p.y) != 0) return;
}

void AddRefreshBox(const Record* numfen, int x0, int y0, int x1, int y1) {
    if (AddRefreshPoint(numfen, x0, y0) == 0) AddRefreshPoint(numfen, x1, y1);
}

bool Filled() {
    const int style = CurrentGraphicAttributes().fillStyle;
    return style == 1 || style == 3;
}

// The release is called even when no context was obtained, so each prepare keeps its matching
// release.
void Stroke(const Record* numfen, std::span<const gdi::Point> pixels) {
    DrawingContext dc = PrepareDrawingContext(numfen, kLinePen);
    if (dc) gdi::Polyline(dc.dc, pixels);
    ReleaseDrawingContext(numfen, dc);
}

// Polygon joins the last point to the first by itself, so the points are passed unclosed.
void Fill(const Record* numfen, std::span<const gdi::Point> pixels) {
    DrawingContext dc = PrepareDrawingContext(numfen, kFillBrush);
    if (dc) gdi::Polygon(dc.dc, pixels);
    ReleaseDrawingContext(numfen, dc);
}

// The points closed on the first; the buffer holds room for it (ToPixels with extra 1).
std::span<gdi::Point> Closed(std::span<gdi::Point> pixels) {
    // Needs at least one point, since front() is read, and one reserved place after the last.
    pixels = {pixels.data(), pixels.size() + 1};
    pixels.back() = pixels.front();
    return pixels;
}

// Filled without outline for fill styles 1 and 3, else the outline closed on its first point.
void DrawClosedShape(const Record* numfen, std::span<const Point> world) {
    std::span<gdi::Point> pixels = ToPixels(numfen, world, 0, 1);
    // Closed must not be called on an empty span, so an empty shape leaves here.
    if (pixels.empty()) return;
    if (Filled()) {
        Fill(numfen, pixels);
    } else {
        pixels = Closed(pixels);
        Stroke(numfen, pixels);
    }
    AddRefreshPoints(numfen, pixels);
}

// Circle and arc radii in pixels.
struct Radii {
    int x, y;
};

// Scales a world radius by the item's transform and then by the device's. The square root drops
// any rotation: with sx = 2, m11 = 0.6 and m12 = 0.8, kx is 2, so a radius of 5 at a device scale
// of 10 gives 100 pixels.
Radii RadiiOf(double r, const PlacementTransform& t) {
    const PlacementTransform& d = GetDeviceTransform();
    const double kx = std::abs(t.sx) * std::sqrt(t.m11 * t.m11 + t.m12 * t.m12);
    const double ky = std::abs(t.sy) * std::sqrt(t.m21 * t.m21 + t.m22 * t.m22);
    // Printing and recording have a scale for each axis and truncate; on a window m11 serves both
    // axes and the result is rounded.
    if (IsPrintingOrRecording())
        return {static_cast<int>(d.m11 * r * kx), static_cast<int>(d.m22 * r * ky)};
    return {static_cast<int>(d.m11 * r * kx + 0.5), static_cast<int>(d.m11 * r * ky + 0.5)};
}

// True when exactly one axis is flipped. Two flips amount to a half turn, which keeps the
// direction of an arc.
bool Mirrors(const PlacementTransform& t) {
    return t.sx * t.sy < 0;
}

// An arc item's attributes: centre, the two directions, radius; the directions are scaled by
// `reach` to give the radial points.
struct ArcAttrs {
    int xc, yc, x1, y1, x2, y2, r;
    double reach;
};
// GDI takes only the direction of the radial points from the centre, so a reach of 10 leaves the
// arc the same and makes the angle less sensitive to pixel rounding. kClosedArc keeps 1 because
// its start and end also serve as ends of the drawn lines.
constexpr ArcAttrs kOpenArc{A_ARCCERCLE_XC, A_ARCCERCLE_YC, A_ARCCERCLE_X1, A_ARCCERCLE_Y1,
                            A_ARCCERCLE_X2, A_ARCCERCLE_Y2, A_ARCCERCLE_R,  10.0};
constexpr ArcAttrs kClosedArc{
    A_ARCCERCLEFERME_XC, A_ARCCERCLEFERME_YC, A_ARCCERCLEFERME_X1, A_ARCCERCLEFERME_Y1,
    A_ARCCERCLEFERME_X2, A_ARCCERCLEFERME_Y2, A_ARCCERCLEFERME_R,  1.0};

// Centre, start and end of an arc in pixels, and the box of its circle.
struct ArcPixels {
    gdi::Point centre, start, end;
    int left, top, right, bottom;
};

ArcPixels ArcOf(const Record* numfen, const Record* r, const ArcAttrs& k,
                const PlacementTransform& t) {
    // Directions are offsets from the centre: for an open arc centred on (100,50), direction (0,3)
    // with reach 10 gives the world point (100,80), which is then transformed like the centre.
    const double cx = RecGetDouble(r, k.xc), cy = RecGetDouble(r, k.yc);
    const Point world[3] = {TransformPoint(cx, cy, t),
                            TransformPoint(cx + k.reach * RecGetDouble(r, k.x1),
                                           cy + k.reach * RecGetDouble(r, k.y1), t),
                            TransformPoint(cx + k.reach * RecGetDouble(r, k.x2),
                                           cy + k.reach * RecGetDouble(r, k.y2), t)};
    gdi::Point px[3];
    WorldToPixels(numfen, world, px, 0);
    const Radii radii = RadiiOf(RecGetDouble(r, k.r), t);
    ArcPixels arc{px[0],
                  px[1],
                  px[2],
                  px[0].x - radii.x,
                  px[0].y - radii.y,
                  px[0].x + radii.x,
                  px[0].y + radii.y};
    // GDI draws from start to end in one fixed direction. A mirrored arc runs the other way, so
    // its ends are exchanged to keep the same part of the circle.
    if (Mirrors(t)) std::swap(arc.start, arc.end);
    return arc;
}

// Factor for marker sizes: the label zoom divided by the point zoom, so 6 and 3 give 2. A zero
// point zoom would divide by zero, and the label zoom is then used alone.
double ZoomRatio() {
    const Record* space = GetCurrentDrawingSpace();
    if (space == nullptr) return 1.0;
    const double point = RecGetDouble(space, A_ESPACE_ZOOMP);
    const double label = RecGetDouble(space, A_ESPACE_ZOOML);
    return point != 0 ? label / point : label;
}

double LabelZoom() {
    const Record* space = GetCurrentDrawingSpace();
    return space != nullptr ? RecGetDouble(space, A_ESPACE_ZOOML) : 1.0;
}

// One marker of the type at each point, with the marker pen; the size z is in world units.
void DrawMarkerShapes(const Record* numfen, std::span<const gdi::Point> points, int type,
                      double z) {
    const PlacementTransform& d = GetDeviceTransform();
    const double s = d.m11;
    // Half sizes in pixels, h truncated for the crosses and hx rounded for the circle: a scaled
    // size of 7.6 gives 7 / 2 = 3 for h but 8 / 2 = 4 for hx.
    const int h = static_cast<int>(s * z) / 2;
    int hx = static_cast<int>(s * z + 0.5) / 2, hy = hx;
    // When printing or recording, the circle follows the scale of each axis.
    if (IsPrintingOrRecording()) {
        hx = static_cast<int>(d.m11 * z) / 2;
        hy = static_cast<int>(d.m22 * z) / 2;
    }
    DrawingContext dc = PrepareDrawingContext(numfen, kMarkerPen);
    // Set once AddRefreshPoint returns nonzero; later markers are still drawn but no longer added
    // to the refresh rectangle.
    bool whole = false;
    for (const gdi::Point& p : points) {
        int half = h;
        if (dc) {
            switch (type) {
            case 1:
                // SetPixel does not use the selected pen, so the marker colour is worked out for
                // it here.
                gdi::SetPixel(dc.dc, p.x, p.y, DeviceColor(WindowDevice().markerColor, dc.dc));
                break;
            // Type 2 is an upright cross, 5 a diagonal one, and 3 both together.
            case 2:
            case 3:
            case 5:
                if (type != 5) {
                    gdi::MoveToEx(dc.dc, p.x, p.y - h, nullptr);
                    gdi::LineTo(dc.dc, p.x, p.y + h);
                    gdi::MoveToEx(dc.dc, p.x - h, p.y, nullptr);
                    gdi::LineTo(dc.dc, p.x + h, p.y);
                }
                if (type != 2) {
                    gdi::MoveToEx(dc.dc, p.x - h, p.y - h, nullptr);
                    gdi::LineTo(dc.dc, p.x + h, p.y + h);
                    gdi::MoveToEx(dc.dc, p.x - h, p.y + h, nullptr);
                    gdi::LineTo(dc.dc, p.x + h, p.y - h);
                }
                break;
            case 4:
                // Equal start and end points make Arc draw the whole ellipse, and unlike Ellipse
                // it does not fill the inside.
                gdi::Arc(dc.dc, p.x - hx, p.y - hy, p.x + hx, p.y + hy, p.x + hx, p.y, p.x + hx,
                         p.y);
                break;
            default:
                break;
            }
        }
        if (type == 4) half = hx;
        // Unknown types draw nothing, so they must not enlarge the refresh rectangle either.
        if (type < 1 || type > 5 || whole) continue;
        if (type == 1)
            whole = AddRefreshPoint(numfen, p.x, p.y) != 0;
        else
            whole = AddRefreshPoint(numfen, p.x - half, p.y - half) != 0 ||
                    AddRefreshPoint(numfen, p.x + half, p.y + half) != 0;
    }
    ReleaseDrawingContext(numfen, dc);
}

struct PointAttrs {
    int type, x, y;
};
// Indexed by the marker kind in WindowDrawPointMarker, so the order of the rows must match the
// kinds.
constexpr PointAttrs kPointAttrs[] = {{T_PTATT, A_PTATT_X, A_PTATT_Y},
                                      {T_PTCONN, A_PTCONN_X, A_PTCONN_Y},
                                      {T_PTHAMPE, A_PTHAMPE_X, A_PTHAMPE_Y},
                                      {T_PTINT, A_PTINT_X, A_PTINT_Y}};

} // namespace

// Takes t as a direct map from world to pixels and bypasses WorldToPixels: only m11, m22, tx and
// ty count, and results are truncated. With m11 = 2 and tx = 10, x = 3.4 gives 16. Nothing is
// added to the refresh rectangle.
void WindowDrawPolyline(const Record* item, const PlacementTransform& t) {
    const Record* numfen = CurrentWindowRecord();
    const std::span<const Point> world = ShapePoints(item, IdentityTransform(), false);
    if (numfen == nullptr || world.size() < 2) return;
    gdi::Point* out = ReservePointBuffer(world.size());
    for (std::size_t i = 0; i < world.size(); ++i)
        out[i] = {static_cast<int>(t.m11 * world[i].x + t.tx),
                  static_cast<int>(t.m22 * world[i].y + t.ty)};
    Stroke(numfen, std::span(out, world.size()));
}

// Unlike WindowDrawPolyline, this goes through WorldToPixels and records the refresh points. A
// transform of mode 0 leaves the points as stored.
void WindowDrawPointChainPolyline(const Record* item, const PlacementTransform& t) {
    const Record* numfen = CurrentWindowRecord();
    if (numfen == nullptr) return;
    const std::span<const Point> world = ShapePoints(item, t, t.mode != 0);
    // The culling flag is passed unless a printer context is open. The size test comes after the
    // conversion because that can return fewer points.
    const std::span<gdi::Point> pixels =
        ToPixels(numfen, world, WindowDevice().printerDc != 0 ? 0 : kCullForMetafile);
    if (pixels.size() < 2) return;
    Stroke(numfen, pixels);
    AddRefreshPoints(numfen, pixels);
}

void WindowDrawPolygon(const Record* item, const PlacementTransform& t) {
    const Record* numfen = CurrentWindowRecord();
    if (numfen != nullptr) DrawClosedShape(numfen, ShapePoints(item, t, true));
}

void WindowDrawRectangle(const Record* item, const PlacementTransform& t) {
    const Record* numfen = CurrentWindowRecord();
    const Record* r = ItemRecordOf(item, kItemRectangle);
    if (numfen == nullptr || r == nullptr) return;
    double x1 = RecGetDouble(r, A_RECTANGLE_X1), y1 = RecGetDouble(r, A_RECTANGLE_Y1);
    double x2 = RecGetDouble(r, A_RECTANGLE_X2), y2 = RecGetDouble(r, A_RECTANGLE_Y2);
    // The corners are put in order before the transform and drawn as a polygon, so a rotated
    // rectangle keeps its tilt.
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const Point corners[4] = {TransformPoint(x1, y1, t), TransformPoint(x1, y2, t),
                              TransformPoint(x2, y2, t), TransformPoint(x2, y1, t)};
    DrawClosedShape(numfen, corners);
}

// Fills for any nonzero style and then always strokes the outline, where DrawClosedShape does one
// or the other. `points` must not lie in the shared world vector, which is cleared before they are
// read.
void WindowDrawWindowPolygon(const Point* points, int count, const PlacementTransform& t) {
    const Record* numfen = CurrentWindowRecord();
    if (numfen == nullptr || points == nullptr || count <= 0) return;
    std::vector<Point>& world = WindowDevice().world;
    world.clear();
    for (int i = 0; i < count; ++i)
        world.push_back(TransformPoint(points[i].x, points[i].y, t));
    std::span<gdi::Point> pixels = ToPixels(numfen, world, 0, 1);
    if (CurrentGraphicAttributes().fillStyle != 0) Fill(numfen, pixels);
    // Closing comes after the fill because only Polyline needs the repeated point.
    pixels = Closed(pixels);
    Stroke(numfen, pixels);
    AddRefreshPoints(numfen, pixels);
}

void WindowDrawCircle(const Record* item, const PlacementTransform& t) {
    const Record* numfen = CurrentWindowRecord();
    const Record* r = ItemRecordOf(item, kItemCircle);
    if (numfen == nullptr || r == nullptr) return;
    const Point centre =
        TransformPoint(RecGetDouble(r, A_CERCLE_X1), RecGetDouble(r, A_CERCLE_Y1), t);
    gdi::Point c;
    WorldToPixels(numfen, std::span(&centre, 1), &c, 0);
    const Radii k = RadiiOf(RecGetDouble(r, A_CERCLE_RAYON), t);
    // The right and bottom edges are excluded by GDI, hence the extra 1: centre 50 and radius 10
    // give 40 to 61, covering pixels 40 to 60 evenly about the centre.
    const int l = c.x - k.x, top = c.y - k.y, right = c.x + 1 + k.x, bottom = c.y + 1 + k.y;
    if (Filled()) {
        DrawingContext dc = PrepareDrawingContext(numfen, kFillBrush);
        if (dc) gdi::Ellipse(dc.dc, l, top, right, bottom);
        ReleaseDrawingContext(numfen, dc);
    } else {
        DrawingContext dc = PrepareDrawingContext(numfen, kLinePen);
        // The same point as start and end gives the full circle.
        if (dc) gdi::Arc(dc.dc, l, top, right, bottom, right, c.y, right, c.y);
        ReleaseDrawingContext(numfen, dc);
    }
    AddRefreshBox(numfen, l, top, right, bottom);
}

void WindowDrawOpenArc(const Record* item, const PlacementTransform& t) {
    const Record* numfen = CurrentWindowRecord();
    const Record* r = ItemRecordOf(item, kItemArc);
    if (numfen == nullptr || r == nullptr) return;
    const ArcPixels a = ArcOf(numfen, r, kOpenArc, t);
    DrawingContext dc = PrepareDrawingContext(numfen, kLinePen);
    if (dc)
        gdi::Arc(dc.dc, a.left, a.top, a.right, a.bottom, a.start.x, a.start.y, a.end.x, a.end.y);
    ReleaseDrawingContext(numfen, dc);
    // The box of the whole circle is added, which covers the arc whatever its angles.
    AddRefreshBox(numfen, a.left, a.top, a.right, a.bottom);
}

// The specification chooses between a pie, closed through the centre, and a chord, closed straight
// from end to start.
void WindowDrawClosedArc(const Record* item, const PlacementTransform& t) {
    const Record* numfen = CurrentWindowRecord();
    const Record* r = ItemRecordOf(item, kItemClosedArc);
    if (numfen == nullptr || r == nullptr) return;
    const bool pie = RecGetInt(r, A_ARCCERCLEFERME_SPEC) == kClosedArcPie;
    const ArcPixels a = ArcOf(numfen, r, kClosedArc, t);
    if (Filled()) {
        DrawingContext dc = PrepareDrawingContext(numfen, kFillBrush);
        // Pie and Chord take the same arguments and close the figure themselves; the unfilled case
        // has to add the closing lines to the arc.
        if (dc)
            (pie ? gdi::Pie : gdi::Chord)(dc.dc, a.left, a.top, a.right, a.bottom, a.start.x,
                                          a.start.y, a.end.x, a.end.y);
        ReleaseDrawingContext(numfen, dc);
    } else {
        DrawingContext dc = PrepareDrawingContext(numfen, kLinePen);
        if (dc) {
            gdi::Arc(dc.dc, a.left, a.top, a.right, a.bottom, a.start.x, a.start.y, a.end.x,
                     a.end.y);
            const gdi::Point pieLines[3] = {a.start, a.centre, a.end};
            const gdi::Point chordLine[2] = {a.start, a.end};
            if (pie)
                gdi::Polyline(dc.dc, pieLines);
            else
                gdi::Polyline(dc.dc, chordLine);
        }
        ReleaseDrawingContext(numfen, dc);
    }
    AddRefreshBox(numfen, a.left, a.top, a.right, a.bottom);
}

void WindowDrawMarkers(const Record* item, const PlacementTransform& t) {
    const Record* numfen = CurrentWindowRecord();
    if (numfen == nullptr) return;
    const std::span<gdi::Point> pixels = ToPixels(numfen, ShapePoints(item, t, true));
    const GraphicAttributes& a = CurrentGraphicAttributes();
    DrawMarkerShapes(numfen, pixels, a.markerType, a.markerSize * ZoomRatio());
}

// Draws one construction or connection point with the settings of its kind. The mask keeps the
// index inside kPointAttrs, and a record whose tag differs from the row's type is ignored.
void WindowDrawPointMarker(int kind, const Record* point, const PlacementTransform& t) {
    const Record* numfen = CurrentWindowRecord();
    const PointMarkerSettings& m = GetPointMarkerSettings(kind);
    const PointAttrs& k = kPointAttrs[kind & 3];
    if (numfen == nullptr || point == nullptr || point->tag != k.type) return;
    const double x = RecGetDouble(point, k.x), y = RecGetDouble(point, k.y);
    // Intermediate points are used as stored; the other kinds go through the item's transform.
    const Point world = kind == kIntermediatePoint ? Point{x, y} : TransformPoint(x, y, t);
    gdi::Point pixel;
    WorldToPixels(numfen, std::span(&world, 1), &pixel, 0);
    WindowDeviceState& s = WindowDevice();
    const int saved = s.markerColor;
    // DrawMarkerShapes takes its colour from the shared device state, so the kind's colour is put
    // there for this call and the previous one restored afterwards.
    s.markerColor = m.color;
    DrawMarkerShapes(numfen, std::span(&pixel, 1), m.type, m.size * LabelZoom());
    s.markerColor = saved;
}

} // namespace vesk
