// Drawing on cairo: raster surfaces (pixels; antialiasing only where the DC asks for it, raster
// operations and hard-edged one-pixel lines by hand) and vector surfaces (PDF).
#include "devices.h"
#include "raster.h"
#include "shape_cache.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <functional>
#include <numbers>

namespace vesk::gdi::detail {

namespace {

using PathFn = std::function<void(cairo_t*)>;

void SetRgb(cairo_t* cr, std::uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// Decides one pixel of the 8x8 hatch cell. With y growing downwards, f is the diagonal falling to
// the right, through (0,0) and (7,7), and b the one rising to the right, through (0,7) and (7,0).
// Both meet themselves at the cell's edges, so the repeated lines have no breaks. An unknown hatch
// gives no lines.
bool HatchOn(int hatch, int x, int y) {
    const bool h = y % 8 == 0, v = x % 8 == 0;
    const bool f = x % 8 == y % 8, b = (x + y) % 8 == 7;
    switch (hatch) {
    case HS_HORIZONTAL:
        return h;
    case HS_VERTICAL:
        return v;
    case HS_FDIAGONAL:
        return f;
    case HS_BDIAGONAL:
        return b;
    case HS_CROSS:
        return h || v;
    case HS_DIAGCROSS:
        return f || b;
    default:
        return false;
    }
}

// An 8x8 repeating pattern aligned to device (0, 0); gaps are transparent.
cairo_pattern_t* HatchPattern(int hatch, std::uint32_t rgb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    // cairo wants a flush before its image memory is touched directly, and mark_dirty afterwards,
    // so that it does not go on using an older idea of the pixels.
    cairo_surface_flush(s);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    // cairo gives the stride in bytes; the loop indexes 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            data[y * stride + x] = HatchOn(hatch, x, y) ? 0xFF000000u | rgb : 0;
    }
    cairo_surface_mark_dirty(s);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    // The pattern holds its own reference to the surface, so this only gives up ours.
    cairo_surface_destroy(s);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    // Nearest sampling keeps the hatch lines from being blurred where the target is scaled.
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    return p;
}

void SetBrushSource(cairo_t* cr, const DevBrush& brush) {
    if (brush.style == BS_HATCHED) {
        cairo_pattern_t* p = HatchPattern(brush.hatch, brush.rgb);
        cairo_set_source(cr, p);
        // The context took a reference in cairo_set_source, so the pattern lives until the source
        // is replaced.
        cairo_pattern_destroy(p);
    } else {
        SetRgb(cr, brush.rgb);
    }
}

// Replaces the clip left by an earlier call, since the context is reused between calls. A null
// clip means no limit, while an empty region must hide everything. cairo_clip consumes the current
// path, so this has to run before a shape's path is built.
void ApplyClip(cairo_t* cr, const Region* clip) {
    cairo_reset_clip(cr);
    if (!clip) return;
    for (const Rect& r : clip->Rects()) {
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    if (clip->Kind() == NULLREGION) cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
}

// A copy may be smooth; any other raster operation is applied bit by bit on hard edges, so
// that drawing it twice (XOR feedback) restores every pixel.
bool Smooth(const Attrs& a) {
    return a.smooth && a.rop2 == R2_COPYPEN;
}

void SetEdges(cairo_t* cr, const Attrs& a) {
    cairo_set_antialias(cr, Smooth(a) ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
}

// Sets width, caps, joins and dashes for a pen. ThroughMask runs it a second time on the mask's
// context, so both the measured extents and the drawn coverage come from the same settings.
void SetStroke(cairo_t* cr, const DevPen& pen) {
    if (pen.cosmetic) {
        cairo_set_line_width(cr, 1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        const std::span<const int> d = CosmeticDashes(pen.style);
        std::vector<double> dashes(d.begin(), d.end());
        // Zero dashes switches dashing off, which also clears a pattern left by an earlier pen.
        cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
        return;
    }
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, pen.cap == PS_ENDCAP_FLAT     ? CAIRO_LINE_CAP_BUTT
                           : pen.cap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                         : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, pen.join == PS_JOIN_MITER   ? CAIRO_LINE_JOIN_MITER
                            : pen.join == PS_JOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL
                                                        : CAIRO_LINE_JOIN_ROUND);
    // Dash and gap lengths in units of the pen width, indexed by style from PS_DASH on; kCounts
    // tells how many entries of each row are used. A PS_DOT pen of width 3 gives 6 on, 15 off.
    static constexpr double kStyles[4][6] = {{5, 5}, {2, 5}, {5, 5, 2, 5}, {5, 3, 2, 3, 2, 3}};
    static constexpr int kCounts[4] = {2, 2, 4, 6};
    std::vector<double> dashes = pen.dashes;
    // The pen's own dash list wins; the table serves only the named styles that come without one.
    if (pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT && dashes.empty()) {
        const int i = pen.style - PS_DASH;
        for (int k = 0; k < kCounts[i]; ++k)
            dashes.push_back(kStyles[i][k] * pen.width);
    }
    // A pattern of zero total length would stop cairo; draw it solid.
    double total = 0;
    for (double d : dashes)
        total += d;
    if (total <= 0) dashes.clear();
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
}

// Adds an ellipse or arc to the current path by drawing a unit circle under a scaled matrix. The
// matrix is restored before returning, but the path stays, so a later stroke has even thickness
// instead of being stretched with the ellipse. Angles are parameters on the unit circle, not true
// angles on the ellipse.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1,
                 bool full) {
    // A zero scale cannot be inverted and would put the whole context into an error state, which
    // would silence later drawing too.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    if (full) {
        // Without a new subpath, cairo would join the current point to the start of the arc with a
        // line. The partial branch leaves this out, because a pie needs that very line from its
        // centre.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
    } else {
        // Counter-clockwise on a y-down device is the negative direction.
        cairo_arc_negative(cr, 0, 0, 1, a0, a1);
    }
    cairo_restore(cr);
}

// The full ellipse in the box, as Ellipse fills it.
void EllipseInBox(cairo_t* cr, int left, int top, int right, int bottom) {
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    EllipsePath(cr, cx, cy, rx, ry, 0, 0, true);
}

// Tells the kept-shape lookups which outline is meant, as the box size alone would not.
constexpr int kEllipseShape = 1;

// Callers may give the corners in either order; the code after this relies on left <= right and
// top <= bottom.
Rect Normalize(const Rect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// Turns drawing calls into cairo paths or direct pixel writes, for both kinds of surface. A call
// gets its pixels from Begin, its context from Context, and finishes with End. Null pixel data
// from Begin selects the pure cairo route; otherwise lines, raster operations and blits may write
// memory themselves, and End must be told so.
class CairoTarget : public Target {
  public:
    void Polyline(const Attrs& a, std::span<const Point> pts) override {
        if (pts.size() < 2 || a.pen.null || a.rop2 == R2_NOP) return;
        if (HandLines(a)) {
            DrawChain(a, pts, false);
            return;
        }
        Stroke(a, [&](cairo_t* cr) { PolyPath(cr, pts, 0.5, false); });
    }

    void Polygon(const Attrs& a, std::span<const Point> pts) override {
        if (pts.size() < 2) return;
        // The interior goes first so that the outline lies on top of it. Its path runs along pixel
        // corners, without the half-pixel shift the outline gets.
        Fill(a, [&](cairo_t* cr) { PolyPath(cr, pts, 0, true); });
        if (a.pen.null || a.rop2 == R2_NOP) return;
        if (HandLines(a)) {
            DrawChain(a, pts, true);
        } else {
            Stroke(a, [&](cairo_t* cr) { PolyPath(cr, pts, 0.5, true); });
        }
    }

    void Rectangle(const Attrs& a, const Rect& box) override {
        const Rect r = Normalize(box);
        if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
        const double in = Inset(a);
        Fill(a, [&](cairo_t* cr) {
            // Pulls the fill in under an inside-frame pen, but half a pixel less than the centre
            // of the stroke, so the two overlap. For a width of 4 the stroke is centred 2 inside
            // the box and the fill starts 1.5 inside. With the usual inset of 0.5 the fill covers
            // the whole box.
            const double f = a.pen.null ? 0 : std::max(0.0, in - 0.5);
            cairo_rectangle(cr, r.left + f, r.top + f, r.right - r.left - 2 * f,
                            r.bottom - r.top - 2 * f);
        });
        if (a.pen.null || a.rop2 == R2_NOP) return;
        // With a side of one pixel the corners below would coincide and lines would be traced
        // twice, which matters for operations such as XOR. Such boxes go to Stroke instead.
        if (HandLines(a) && r.right - r.left > 1 && r.bottom - r.top > 1) {
            // Right and bottom are exclusive, so the last outlined column is right - 1: a box from
            // 10 to 20 is outlined at 10 and 19. The first point is repeated to close the frame,
            // hence the false passed to DrawChain.
            const Point pts[5] = {{r.left, r.top},
                                  {r.right - 1, r.top},
                                  {r.right - 1, r.bottom - 1},
                                  {r.left, r.bottom - 1},
                                  {r.left, r.top}};
            DrawChain(a, pts, false);
            return;
        }
        Stroke(a, [&](cairo_t* cr) {
            cairo_rectangle(cr, r.left + in, r.top + in, r.right - r.left - 2 * in,
                            r.bottom - r.top - 2 * in);
        });
    }

    void Ellipse(const Attrs& a, const Rect& box) override {
        const Rect r = Normalize(box);
        const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
        const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
        // The quick route and the ordinary one share EllipseInBox, so both fill the same outline.
        // A null or hatched brush is refused by FillKeptShape and dealt with in Fill.
        if (!FillKeptShape(a, r, kEllipseShape, EllipseInBox))
            Fill(a, [&](cairo_t* cr) { EllipseInBox(cr, r.left, r.top, r.right, r.bottom); });
        if (a.pen.null || a.rop2 == R2_NOP) return;
        const double in = Inset(a);
        Stroke(a, [&](cairo_t* cr) { EllipsePath(cr, cx, cy, rx - in, ry - in, 0, 0, true); });
    }

    void Arc(const Attrs& a, ArcKind kind, const Rect& box, Point s, Point e) override {
        const Rect r = Normalize(box);
        const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
        const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
        // Also protects the divisions by rx and ry below.
        if (rx <= 0 || ry <= 0) return;
        // Angles of the radial points, as parameters on the ellipse.
        const double a0 = std::atan2((s.y - cy) / ry, (s.x - cx) / rx);
        double a1 = std::atan2((e.y - cy) / ry, (e.x - cx) / rx);
        // The arc runs from a0 down to a1, so a1 must be the smaller. From the right (a0 = 0) to
        // the top, a1 is -pi/2 and a quarter is drawn; to the bottom, pi/2 becomes -3pi/2 and
        // three quarters are drawn.
        if (a1 >= a0) a1 -= 2 * std::numbers::pi; // same ray: a full turn
        // One path serves both fill and outline; only the inset differs. For a pie the centre is
        // the current point, so the arc call adds the first radius and closing adds the second.
        // When the inset uses up a radius nothing is added.
        auto path = [&](cairo_t* cr, double in) {
            const double ex = rx - in, ey = ry - in;
            if (ex <= 0 || ey <= 0) return;
            if (kind == ArcKind::Pie)
                cairo_move_to(cr, cx, cy);
            else
                cairo_new_sub_path(cr);
            EllipsePath(cr, cx, cy, ex, ey, a0, a1, false);
            if (kind != ArcKind::Arc) cairo_close_path(cr);
        };
        if (kind != ArcKind::Arc) Fill(a, [&](cairo_t* cr) { path(cr, 0); });
        if (a.pen.null || a.rop2 == R2_NOP) return;
        const double in = Inset(a);
        Stroke(a, [&](cairo_t* cr) { path(cr, in); });
    }

    void SetPixel(const Attrs& a, Point p, COLORREF, std::uint32_t rgb) override {
        const Pixels px = Begin();
        if (std::uint32_t* data = px.data) {
            const bool inside = p.x >= 0 && p.y >= 0 && p.x < px.width && p.y < px.height &&
                                (!a.clip || a.clip->Contains(p.x, p.y));
            // Worked out before the test, so it may point outside the buffer; it is used only when
            // inside is true.
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(p.y) * px.stride + p.x;
            if (inside) data[at] = 0xFF000000u | rgb;
            End(true);
            return;
        }
        cairo_t* cr = Context();
        ApplyClip(cr, a.clip);
        SetRgb(cr, rgb);
        // Without pixel memory, a pixel is drawn as a square of one device unit.
        cairo_rectangle(cr, p.x, p.y, 1, 1);
        cairo_fill(cr);
        End(false);
    }

    void FillRect(const Attrs& a, const Rect& box) override {
        // A plain fill must not inherit the DC's raster operation or background mode, so both are
        // overridden in a copy. The brush, clip and smoothing still come from the caller.
        Attrs copy = a;
        copy.rop2 = R2_COPYPEN;
        copy.bkMode = TRANSPARENT;
        const Rect r = Normalize(box);
        // Points at a local, so it must be cleared before returning. Begin runs inside Fill and
        // reads it through WriteBox.
        writeBox_ = &r;
        Fill(copy, [&](cairo_t* cr) {
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        });
        writeBox_ = nullptr;
    }

    void Text(const Attrs& a, const TextRun& run) override {
        if (!run.scaledFont) return;
        // The pixels are not needed here, but the call is: on a raster target it announces the
        // write and brings the context up to date with the current pixels.
        Begin();
        cairo_t* cr = Context();
        ApplyClip(cr, a.clip);
        // The background is four corner points rather than a rectangle, so it can follow rotated
        // text. It must be painted before the glyphs.
        if (run.opaque) {
            cairo_move_to(cr, run.box[0], run.box[1]);
            for (int i = 1; i < 4; ++i)
                cairo_line_to(cr, run.box[2 * i], run.box[2 * i + 1]);
            cairo_close_path(cr);
            SetRgb(cr, a.bkRgb);
            cairo_fill(cr);
        }
        // Joins three parallel arrays, so glyphX and glyphY must be at least as long as glyphs.
        std::vector<cairo_glyph_t> glyphs(run.glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            glyphs[i] = {run.glyphs[i], run.glyphX[i], run.glyphY[i]};
        }
        cairo_set_scaled_font(cr, run.scaledFont);
        SetRgb(cr, run.textRgb);
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        End(false);
    }

    void Blit(const Attrs& a, const Rect& dest, const PixelImage& image, const Rect& src,
              std::uint32_t rop) override {
        // Widened before subtracting so that far-apart coordinates cannot overflow. The
        // destination's sign is kept because a negative size means mirrored, while a source size
        // of zero or less draws nothing. Zero sizes must stop here, as they are divisors later.
        const long long dw = static_cast<long long>(dest.right) - dest.left;
        const long long dh = static_cast<long long>(dest.bottom) - dest.top;
        const long long sw = static_cast<long long>(src.right) - src.left;
        const long long sh = static_cast<long long>(src.bottom) - src.top;
        if (dw == 0 || dh == 0 || sw <= 0 || sh <= 0 || image.Empty()) return;
        const Rect box = Normalize(dest);
        // Only Begin needs the box, so it is withdrawn straight after; it is a local and must not
        // outlive this call.
        writeBox_ = &box;
        const Pixels px = Begin();
        writeBox_ = nullptr;
        if (px.data) {
            BlitPixels(px, a, dest, dw, dh, image, src, sw, sh, rop);
            End(true);
            return;
        }
        BlitVector(a, dest, dw, dh, image, src, sw, sh);
    }

  protected:
    // Raster targets return their pixels; vector ones return none.
    virtual Pixels Begin() = 0;
    // What the call under way writes in, where it says (device coordinates), else nullptr.
    const Rect* WriteBox() const { return writeBox_; }
    virtual cairo_t* Context() = 0;
    virtual void End(bool pixelsTouched) = 0;

  private:
    const Rect* writeBox_ = nullptr;

    // True when a one-pixel line is to be drawn without cairo. On a smooth DC this still holds for
    // any operation other than a copy, since Smooth is then false. Begin comes last because it may
    // announce a write; the cheaper tests can end the check first.
    bool HandLines(const Attrs& a) { return a.pen.cosmetic && !Smooth(a) && Begin().data; }

    // A small shape filled with a plain colour, away from the surface's edges and wholly inside
    // a clip of one rectangle (or none), is written from what is kept for its box size: the
    // pixels cairo would fill, or when smooth their coverage, without building and filling its
    // path each time. False when it is not such a shape.
    bool FillKeptShape(const Attrs& a, const Rect& r, int kind, BoxPathFn path) {
        const int w = r.right - r.left, h = r.bottom - r.top;
        if (!KeptShapesOn() || a.brush.style != BS_SOLID || a.rop2 != R2_COPYPEN ||
            !ClipHolds(a.clip, r) || w < 1 || h < 1 || w > kMaxKeptShapeSide ||
            h > kMaxKeptShapeSide)
            return false;
        const Pixels px = Begin();
        // Returning false after Begin is harmless: the caller goes on to Fill, which calls Begin
        // again.
        if (px.data == nullptr || r.left < 1 || r.top < 1 || r.right >= px.width ||
            r.bottom >= px.height)
            return false;
        const std::uint32_t colour = 0xFF000000u | a.brush.rgb;
        const bool winding = a.polyFillMode == WINDING;
        // Start of the shape's row y, at the box's left edge. The stored runs count from the box's
        // corner, so one stored shape serves every position. No clip test follows, because
        // ClipHolds and the edge test have already admitted the whole box.
        const auto row = [&](int y) {
            return px.data + static_cast<std::ptrdiff_t>(r.top + y) * px.stride + r.left;
        };
        if (a.smooth) {
            const std::vector<CoverageRun>* runs = KeptShapeCoverage(kind, w, h, winding, path);
            if (runs == nullptr) return false;
            for (const CoverageRun& run : *runs) {
                std::uint32_t* p = row(run.y);
                // Full coverage needs no mixing with what is underneath, so the run is simply
                // overwritten.
                if (run.coverage == 255) {
                    std::fill(p + run.x0, p + run.x1, colour);
                    continue;
                }
                for (int x = run.x0; x < run.x1; ++x)
                    p[x] = BlendCoverage(colour, run.coverage, p[x]);
            }
        } else {
            for (const PixelRun& run : KeptShapeRuns(kind, w, h, winding, path)) {
                std::uint32_t* p = row(run.y);
                std::fill(p + run.x0, p + run.x1, colour);
            }
        }
        End(true);
        return true;
    }

    // Whether r lies wholly inside the clip, which lets the caller write without testing each
    // pixel. A clip of several rectangles is refused even if together they cover r; that only
    // costs the slower route.
    static bool ClipHolds(const Region* clip, const Rect& r) {
        if (clip == nullptr) return true;
        if (!clip->IsSingleRect()) return false;
        const Rect box = clip->Box();
        return box.left <= r.left && box.top <= r.top && r.right <= box.right &&
               r.bottom <= box.bottom;
    }

    // How far the centre of the outline lies inside the box. Half a pixel puts a one-pixel line on
    // the box's outermost pixels; an inside-frame pen moves in by half its width so that its outer
    // edge stays on the box.
    static double Inset(const Attrs& a) {
        if (a.pen.cosmetic) return 0.5;
        return a.pen.style == PS_INSIDEFRAME ? a.pen.width / 2 : 0.5;
    }

    // Needs at least one point; the callers ensure two. Whole coordinates are pixel corners to
    // cairo, so strokes pass off = 0.5 to run through pixel centres: a one-wide line at y = 3 then
    // covers 3 to 4, exactly one row, instead of half of two.
    static void PolyPath(cairo_t* cr, std::span<const Point> pts, double off, bool close) {
        cairo_move_to(cr, pts[0].x + off, pts[0].y + off);
        for (std::size_t i = 1; i < pts.size(); ++i)
            cairo_line_to(cr, pts[i].x + off, pts[i].y + off);
        if (close) cairo_close_path(cr);
    }

    // Draws connected one-pixel lines straight into memory, so it needs the pixel data that
    // HandLines checked for.
    void DrawChain(const Attrs& a, std::span<const Point> pts, bool close) {
        const Pixels px = Begin();
        const PixelClip clip(px, a.clip);
        // Shared by the lines of the chain, so that a dash pattern can run on round corners
        // instead of starting afresh at each point.
        int phase = 0;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            DrawCosmeticLine(px, clip, pts[i], pts[i + 1], a, phase);
        }
        // With two points the closing line would retrace the first one, and an XOR would undo it.
        if (close && pts.size() > 2) DrawCosmeticLine(px, clip, pts.back(), pts[0], a, phase);
        End(true);
    }

    // Fills a path with the brush. Plain copies, and everything on vector surfaces, go through
    // cairo; other raster operations on pixels go through ThroughMask. The path function must be
    // repeatable, because the mask route runs it twice: once here for the extents and once on the
    // mask.
    void Fill(const Attrs& a, const PathFn& path) {
        if (a.brush.style == BS_NULL) return;
        const Pixels px = Begin();
        cairo_t* cr = Context();
        ApplyClip(cr, a.clip);
        // Only for pixels; a vector context keeps cairo's own antialiasing setting.
        if (px.data) SetEdges(cr, a);
        cairo_set_fill_rule(cr, a.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                          : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_new_path(cr);
        path(cr);
        if (px.data && a.rop2 != R2_COPYPEN) {
            ThroughMask(a, px, path, false, a.brush);
            // ThroughMask only measured the path on this context; left in place, it would be added
            // to the next shape.
            cairo_new_path(cr);
            End(true);
            return;
        }
        if (a.brush.style == BS_HATCHED && a.bkMode == OPAQUE) {
            SetRgb(cr, a.bkRgb);
            // The hatch's gaps are transparent, so the background colour goes underneath first.
            // The path must be preserved, since the fill below uses it again.
            cairo_fill_preserve(cr);
        }
        SetBrushSource(cr, a.brush);
        cairo_fill(cr);
        End(false);
    }

    // The counterpart of Fill for outlines. The pen must be set before ThroughMask runs, because
    // the stroke extents measured there depend on line width, caps and joins.
    void Stroke(const Attrs& a, const PathFn& path) {
        const Pixels px = Begin();
        cairo_t* cr = Context();
        ApplyClip(cr, a.clip);
        if (px.data) SetEdges(cr, a);
        SetStroke(cr, a.pen);
        cairo_new_path(cr);
        path(cr);
        if (px.data && a.rop2 != R2_COPYPEN) {
            // Carries the pen colour into the mask route, which takes its colour from a brush.
            DevBrush penBrush;
            penBrush.rgb = a.pen.rgb;
            ThroughMask(a, px, path, true, penBrush);
            cairo_new_path(cr);
            End(true);
            return;
        }
        SetRgb(cr, a.pen.rgb);
        cairo_stroke(cr);
        End(false);
    }

    // Coverage drawn by cairo into a mask, then the raster operation applied
    // pixel by pixel: cairo's operators are not bitwise.
    void ThroughMask(const Attrs& a, const Pixels& px, const PathFn& path, bool stroke,
                     const DevBrush& brush) {
        cairo_t* cr = Context();
        double x0, y0, x1, y1;
        if (stroke)
            cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
        else
            cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
        const PixelClip clip(px, a.clip);
        const Rect& cb = clip.Box();
        // The limits are clamped before the conversion, since a double beyond int's range must not
        // be cast. Rounding is outwards: extents of 2.5 to 7.2 give pixels 2 up to, not including,
        // 8. The clip's box then cuts this down, so the mask is no larger than what can be seen.
        const int l = std::max(cb.left, static_cast<int>(std::floor(std::max(x0, -1.0))));
        const int t = std::max(cb.top, static_cast<int>(std::floor(std::max(y0, -1.0))));
        const int r = std::min(cb.right, static_cast<int>(std::ceil(std::min(x1, 1e9))));
        const int b = std::min(cb.bottom, static_cast<int>(std::ceil(std::min(y1, 1e9))));
        if (l >= r || t >= b) return;
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, r - l, b - t);
        cairo_t* m = cairo_create(mask);
        cairo_set_antialias(m, CAIRO_ANTIALIAS_NONE);
        // Lets the path and the hatch keep their device coordinates while the mask starts at (l,
        // t). Because this precedes setting the source, hatch lines still align with device (0, 0)
        // and meet those of neighbouring shapes.
        cairo_translate(m, -l, -t);
        cairo_set_fill_rule(m, cairo_get_fill_rule(cr));
        if (stroke) SetStroke(m, a.pen);
        path(m);
        if (brush.style == BS_HATCHED) {
            // Only alpha reaches an A8 mask, so the colour is irrelevant; brush.rgb comes in when
            // the operation is applied.
            cairo_pattern_t* p = HatchPattern(brush.hatch, 0);
            cairo_set_source(m, p);
            cairo_pattern_destroy(p);
        } else {
            cairo_set_source_rgba(m, 0, 0, 0, 1);
        }
        if (stroke)
            cairo_stroke(m);
        else
            cairo_fill(m);
        cairo_destroy(m);
        cairo_surface_flush(mask);
        const unsigned char* md = cairo_image_surface_get_data(mask);
        const int ms = cairo_image_surface_get_stride(mask);
        for (int y = t; y < b; ++y) {
            for (int x = l; x < r; ++x) {
                // Each pixel must be either hit or not, as a bitwise operation has no halves. One
                // visit per covered pixel also means that a path crossing itself is not applied
                // twice there.
                if (md[(y - t) * ms + (x - l)] < 128 || !clip.Inside(x, y)) continue;
                std::uint32_t& p = px.data[y * px.stride + x];
                p = ApplyRop2(a.rop2, brush.rgb, p);
            }
        }
        cairo_surface_destroy(mask);
    }

    static void BlitPixels(const Pixels& px, const Attrs& a, const Rect& dest, long long dw,
                           long long dh, const PixelImage& image, const Rect& src, long long sw,
                           long long sh, std::uint32_t rop) {
        const PixelClip clip(px, a.clip);
        const Rect& cb = clip.Box();
        // From here on the destination is an upright box from (x0, y0) of size aw by ah; mirroring
        // survives only in the signs of dw and dh. The loops run over the part of the box within
        // the clip's box.
        const long long x0 = std::min<long long>(dest.left, dest.right);
        const long long y0 = std::min<long long>(dest.top, dest.bottom);
        const long long aw = std::llabs(dw), ah = std::llabs(dh);
        const long long xs = std::max<long long>(x0, cb.left),
                        xe = std::min(x0 + aw, (long long)cb.right);
        const long long ys = std::max<long long>(y0, cb.top),
                        ye = std::min(y0 + ah, (long long)cb.bottom);
        // This route makes no per-pixel clip test, so it is limited to clips for which the box
        // says it all.
        if (dw == sw && dh == sh && clip.Simple()) {
            // Neither stretched nor mirrored: each pixel's source is at the same offset.
            for (long long y = ys; y < ye; ++y) {
                const long long sy = src.top + (y - y0);
                if (sy < 0 || sy >= image.height) continue;
                // Narrows the row to columns that have a source pixel, so the inner loops need no
                // test. With src.left = -3 and x0 = 10, from is 13, and x + shift is then 0, the
                // image's first column. Pixels without a source keep their value.
                const long long from = std::max(xs, x0 - src.left);
                const long long to = std::min(xe, x0 - src.left + image.width);
                const std::uint32_t* s = image.Row(sy);
                const long long shift = src.left - x0;
                std::uint32_t* d = px.data + y * px.stride;
                if (rop == SRCCOPY) {
                    for (long long x = from; x < to; ++x)
                        d[x] = s[x + shift] | 0xFF000000u;
                } else {
                    for (long long x = from; x < to; ++x)
                        d[x] = ApplyRop3(rop, a.brush.rgb, s[x + shift], d[x]);
                }
            }
            return;
        }
        for (long long y = ys; y < ye; ++y) {
            long long j = y - y0;
            if (dh < 0) j = ah - 1 - j;
            // Picks the source row under the centre of the destination row, in whole numbers.
            // Stretching 2 rows to 4 takes rows 0, 0, 1, 1; shrinking 4 to 2 takes rows 1 and 3.
            // The result stays within the source height, but the source rectangle itself may reach
            // outside the image, hence the test below.
            const long long sy = src.top + (2 * j + 1) * sh / (2 * ah);
            if (sy < 0 || sy >= image.height) continue;
            for (long long x = xs; x < xe; ++x) {
                if (!clip.Inside(static_cast<int>(x), static_cast<int>(y))) continue;
                long long i = x - x0;
                // Mirrors by counting from the far side: with a width of 4, columns 0 to 3 read 3
                // to 0.
                if (dw < 0) i = aw - 1 - i;
                const long long sx = src.left + (2 * i + 1) * sw / (2 * aw);
                if (sx < 0 || sx >= image.width) continue;
                std::uint32_t& d = px.data[y * px.stride + x];
                const std::uint32_t s = image.Row(sy)[sx];
                d = rop == SRCCOPY ? (s | 0xFF000000u) : ApplyRop3(rop, a.brush.rgb, s, d);
            }
        }
    }

    void BlitVector(const Attrs& a, const Rect& dest, long long dw, long long dh,
                    const PixelImage& image, const Rect& src, long long sw, long long sh) {
        // The image is copied into a surface of cairo's own, whose row length may differ from the
        // image's. RGB24 ignores the top byte, so pixels are opaque whatever it holds.
        cairo_surface_t* s =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
        cairo_surface_flush(s);
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
        const int stride = cairo_image_surface_get_stride(s) / 4;
        for (int y = 0; y < image.height; ++y) {
            std::copy_n(image.Row(y), image.width, data + static_cast<long>(y) * stride);
        }
        cairo_surface_mark_dirty(s);
        cairo_t* cr = Context();
        ApplyClip(cr, a.clip);
        cairo_save(cr);
        cairo_translate(cr, dest.left, dest.top);
        cairo_scale(cr, static_cast<double>(dw) / sw, static_cast<double>(dh) / sh);
        cairo_set_source_surface(cr, s, -src.left, -src.top);
        // The filter belongs to the source pattern, so it has to follow the setting of the source.
        // Nearest keeps enlarged pixels sharp, in line with the sampling in BlitPixels.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, src.left, src.top, static_cast<double>(sw), static_cast<double>(sh));
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
        End(false);
    }
};

// Accepts every drawing call and does nothing, so callers can draw without checking whether there
// is a surface.
class NullTarget : public Target {
  public:
    void Polyline(const Attrs&, std::span<const Point>) override {}
    void Polygon(const Attrs&, std::span<const Point>) override {}
    void Rectangle(const Attrs&, const Rect&) override {}
    void Ellipse(const Attrs&, const Rect&) override {}
    void Arc(const Attrs&, ArcKind, const Rect&, Point, Point) override {}
    void SetPixel(const Attrs&, Point, COLORREF, std::uint32_t) override {}
    void FillRect(const Attrs&, const Rect&) override {}
    void Text(const Attrs&, const TextRun&) override {}
    void Blit(const Attrs&, const Rect&, const PixelImage&, const Rect&, std::uint32_t) override {}
};

// Draws into pixels that belong to someone else and may move or change size between calls. It asks
// source_ afresh in Begin and keeps one cairo surface and context for as long as the answer stays
// the same.
class RasterTarget : public CairoTarget {
  public:
    RasterTarget(std::function<Pixels()> source, std::function<void(const Rect*)> beforeWrite)
        : source_(std::move(source)), beforeWrite_(std::move(beforeWrite)) {}
    ~RasterTarget() override { Drop(); }
    Pixels ReadPixels() override { return source_(); }

  protected:
    Pixels Begin() override {
        // Runs before the pixels are fetched, so the hook may still prepare or replace them. It
        // receives the box about to be written, or null when the call did not name one.
        if (beforeWrite_) beforeWrite_(WriteBox());
        const Pixels px = source_();
        // Address, size and stride must all match, as the cairo surface was built from all four.
        // While they do, the context is reused along with its state, which is why drawing calls
        // set their own clip and source.
        if (px.data != current_.data || px.width != current_.width ||
            px.height != current_.height || px.stride != current_.stride) {
            // Must come before current_ is stored, because Drop clears it.
            Drop();
            current_ = px;
            if (px.data) {
                // cairo wraps this memory without owning or copying it. Our stride counts pixels
                // and cairo's counts bytes, hence the factor of 4.
                surface_ = cairo_image_surface_create_for_data(
                    reinterpret_cast<unsigned char*>(px.data), CAIRO_FORMAT_ARGB32, px.width,
                    px.height, px.stride * 4);
            } else {
                // Nothing to draw on: a scratch surface swallows the calls.
                surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
            }
            cr_ = cairo_create(surface_);
            cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
        }
        return px;
    }
    cairo_t* Context() override {
        if (!cr_) Begin();
        return cr_;
    }
    // Keeps cairo and direct writes in step. After writes behind cairo's back the surface is
    // marked dirty; after cairo's own drawing it is flushed, so that the pixels are complete for
    // whoever reads or writes them next.
    void End(bool pixelsTouched) override {
        if (!surface_) return;
        if (pixelsTouched)
            cairo_surface_mark_dirty(surface_);
        else
            cairo_surface_flush(surface_);
    }

  private:
    // Releases both cairo objects and returns to the starting state, so it can be called
    // repeatedly. The pixels themselves are not freed, as they belong to the source.
    void Drop() {
        if (cr_) cairo_destroy(cr_);
        if (surface_) cairo_surface_destroy(surface_);
        cr_ = nullptr;
        surface_ = nullptr;
        current_ = {};
    }
    std::function<Pixels()> source_;
    std::function<void(const Rect*)> beforeWrite_;
    Pixels current_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// Sends everything through cairo. Since Begin hands out no pixels, hand-drawn lines, masks and
// pixel blits are out of reach, and End has nothing to bring into step.
class VectorTarget : public CairoTarget {
  public:
    VectorTarget(cairo_surface_t* surface, double scale, double ox, double oy)
        : cr_(cairo_create(surface)) {
        // Translating before scaling leaves the offset in surface units: with scale 0.5 and ox 10,
        // device x = 100 lands at 60.
        cairo_translate(cr_, ox, oy);
        cairo_scale(cr_, scale, scale);
    }
    // Gives up only the context and the reference it holds; the caller's own reference to the
    // surface is untouched.
    ~VectorTarget() override { cairo_destroy(cr_); }
    bool Antialias() const override { return true; }

  protected:
    Pixels Begin() override { return {}; }
    cairo_t* Context() override { return cr_; }
    void End(bool) override {}

  private:
    cairo_t* cr_;
};

} // namespace

std::unique_ptr<Target> MakeNullTarget() {
    return std::make_unique<NullTarget>();
}

// Either function is kept for the target's lifetime, so whatever it captures must live as long.
// beforeWrite may be empty, but source is called without a check and must not be.
std::unique_ptr<Target> MakeRasterTarget(std::function<Pixels()> source,
                                         std::function<void(const Rect*)> beforeWrite) {
    return std::make_unique<RasterTarget>(std::move(source), std::move(beforeWrite));
}

std::unique_ptr<Target> MakeVectorTarget(cairo_surface_t* surface, double scale, double offsetX,
                                         double offsetY) {
    return std::make_unique<VectorTarget>(surface, scale, offsetX, offsetY);
}

} // namespace vesk::gdi::detail
