// Drawing calls: logical coordinates mapped to the device, then handed on.
#include "platform/gdi/draw.h"
#include "dc.h"

#include <algorithm>
#include <vector>

namespace vesk::gdi {

using namespace detail;

namespace {

// Inside this unnamed namespace these overloads hide detail::ToDevice, so single points are mapped
// through the qualified name.
std::vector<Point> ToDevice(const Dc& dc, std::span<const Point> points) {
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points)
        out.push_back(detail::ToDevice(dc, p));
    return out;
}

// The corners are mapped but not put in order. In MM_LOMETRIC at 4 pixels per mm, top 0 and bottom
// 100 become 0 and -40, so users of the result must cope with bottom above top.
Rect ToDevice(const Dc& dc, int l, int t, int r, int b) {
    const Point a = detail::ToDevice(dc, {l, t});
    const Point c = detail::ToDevice(dc, {r, b});
    return {a.x, a.y, c.x, c.y};
}

// Shared by Arc, Pie and Chord, which differ only in the kind they pass. The box and both end
// points go through the same mapping.
bool ArcCall(HDC id, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    Dc* dc = FindDc(id);
    if (!dc) return false;
    dc->target->Arc(MakeAttrs(*dc), kind, ToDevice(*dc, l, t, r, b),
                    detail::ToDevice(*dc, {xs, ys}), detail::ToDevice(*dc, {xe, ye}));
    return true;
}

// Whether two DCs' pixels share memory (a DC blitting onto itself, or a bitmap selected into
// both).
bool Overlap(const Pixels& a, const Pixels& b) {
    if (a.data == nullptr || b.data == nullptr) return false;
    const std::uint32_t* aEnd = a.data + static_cast<std::ptrdiff_t>(a.stride) * a.height;
    const std::uint32_t* bEnd = b.data + static_cast<std::ptrdiff_t>(b.stride) * b.height;
    return a.data < bEnd && b.data < aEnd;
}

} // namespace

bool MoveToEx(HDC id, int x, int y, Point* old) {
    Dc* dc = FindDc(id);
    if (!dc) return false;
    if (old) *old = dc->state.position;
    // Kept in logical units and mapped when a line is drawn, so a change of mapping in between
    // moves the starting point.
    dc->state.position = {x, y};
    return true;
}

bool LineTo(HDC id, int x, int y) {
    Dc* dc = FindDc(id);
    if (!dc) return false;
    const Point pts[2] = {detail::ToDevice(*dc, dc->state.position), detail::ToDevice(*dc, {x, y})};
    dc->target->Polyline(MakeAttrs(*dc), pts);
    // Updated after drawing, so the next LineTo continues from this end.
    dc->state.position = {x, y};
    return true;
}

Point GetCurrentPosition(HDC id) {
    Dc* dc = FindDc(id);
    return dc ? dc->state.position : Point{};
}

// Needs two points or more, and neither reads nor moves the current position.
bool Polyline(HDC id, std::span<const Point> points) {
    Dc* dc = FindDc(id);
    if (!dc || points.size() < 2) return false;
    dc->target->Polyline(MakeAttrs(*dc), ToDevice(*dc, points));
    return true;
}

bool Polygon(HDC id, std::span<const Point> points) {
    Dc* dc = FindDc(id);
    if (!dc || points.size() < 2) return false;
    dc->target->Polygon(MakeAttrs(*dc), ToDevice(*dc, points));
    return true;
}

bool Rectangle(HDC id, int left, int top, int right, int bottom) {
    Dc* dc = FindDc(id);
    if (!dc) return false;
    dc->target->Rectangle(MakeAttrs(*dc), ToDevice(*dc, left, top, right, bottom));
    return true;
}

bool Ellipse(HDC id, int left, int top, int right, int bottom) {
    Dc* dc = FindDc(id);
    if (!dc) return false;
    dc->target->Ellipse(MakeAttrs(*dc), ToDevice(*dc, left, top, right, bottom));
    return true;
}

bool Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return ArcCall(dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
}
bool Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return ArcCall(dc, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye);
}
bool Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return ArcCall(dc, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye);
}

// Returns the colour as resolved against the palette, not one read back, so a point that was
// clipped away gives the same answer.
COLORREF SetPixel(HDC id, int x, int y, COLORREF color) {
    Dc* dc = FindDc(id);
    if (!dc) return CLR_INVALID;
    const COLORREF c = ResolveColorRef(color, PaletteOf(*dc));
    dc->target->SetPixel(MakeAttrs(*dc), detail::ToDevice(*dc, {x, y}), c,
                         ResolveColor(color, PaletteOf(*dc)));
    return c;
}

COLORREF GetPixel(HDC id, int x, int y) {
    Dc* dc = FindDc(id);
    if (!dc) return CLR_INVALID;
    const Pixels px = dc->target->ReadPixels();
    const Point p = detail::ToDevice(*dc, {x, y});
    // The bounds are tested before the pixel is indexed. A target without pixels, a point outside
    // them and a point outside the clip all give CLR_INVALID.
    if (!px.data || p.x < 0 || p.y < 0 || p.x >= px.width || p.y >= px.height) return CLR_INVALID;
    if (dc->state.clip && !dc->state.clip->Contains(p.x, p.y)) return CLR_INVALID;
    const std::uint32_t v = px.data[static_cast<std::size_t>(p.y) * px.stride + p.x];
    // Pixels hold red in the higher bits, so 0xFF102030 comes back as RGB(0x10, 0x20, 0x30), with
    // alpha dropped.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

bool FillRect(HDC id, const Rect& rect, HBRUSH brush) {
    Dc* dc = FindDc(id);
    auto* b = Find<LogBrush>(brush);
    if (!dc || !b) return false;
    Attrs a = MakeAttrs(*dc);
    // Replaces the brush in this snapshot alone; the one selected into the DC stays.
    a.brush = ResolveBrush(*dc, *b);
    dc->target->FillRect(a, ToDevice(*dc, rect.left, rect.top, rect.right, rect.bottom));
    return true;
}

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
            std::uint32_t rop) {
    Dc* d = FindDc(dest);
    if (!d) return false;
    const Rect to = ToDevice(*d, x, y, x + width, y + height);
    PixelImage image;
    Rect from;
    const std::uint32_t code = (rop >> 16) & 0xFF;
    // The operation code is a truth table, and this compares its entries with the source bit set
    // against those with it clear. SRCCOPY (0xCC) gives 0x33 against 0, so a source is needed;
    // PATCOPY (0xF0) gives 0x30 twice, so the source handle isn't even looked up.
    const bool usesSource = ((code >> 2) & 0x33) != (code & 0x33);
    if (usesSource) {
        Dc* s = FindDc(source);
        if (!s) return false;
        const Pixels px = s->target->ReadPixels();
        if (!px.data) return false;
        const Point o = detail::ToDevice(*s, {xSrc, ySrc});
        // The size comes from the mapped destination; the source DC's mapping affects only the
        // starting point, so pixels are taken one to one.
        const int w = std::abs(to.right - to.left), h = std::abs(to.bottom - to.top);
        if (static_cast<long long>(w) * h > (1LL << 28)) return false;
        if (const Pixels dp = d->target->ReadPixels(); !Overlap(px, dp) && o.x >= 0 && o.y >= 0 &&
                                                       o.x + w <= px.width &&
                                                       o.y + h <= px.height) {
            // Read where they are: the source lies whole on another DC's pixels, which the
            // blit does not write.
            image.width = w;
            image.height = h;
            // The view borrows the source's memory, so it holds only while those pixels stay put,
            // which covers the Blit below.
            image.view = px.data + static_cast<long long>(o.y) * px.stride + o.x;
            image.viewStride = px.stride;
            d->target->Blit(MakeAttrs(*d), to, image, {0, 0, w, h}, rop);
            return true;
        }
        // Copied first, so a DC may blit onto itself.
        image.width = w;
        image.height = h;
        // Pixels that lie outside the source stay 0.
        image.pixels.assign(static_cast<std::size_t>(w) * h, 0);
        // Row by row, the part of each row that lies on the source.
        const long long i0 = std::max<long long>(0, -static_cast<long long>(o.x));
        const long long i1 = std::min<long long>(w, static_cast<long long>(px.width) - o.x);
        for (int j = 0; j < h && i0 < i1; ++j) {
            const long long sy = static_cast<long long>(o.y) + j;
            if (sy < 0 || sy >= px.height) continue;
            std::copy_n(px.data + sy * px.stride + o.x + i0, i1 - i0,
                        image.pixels.begin() + static_cast<std::ptrdiff_t>(j) * w + i0);
        }
        from = {0, 0, w, h};
    } else {
        // A single dummy pixel stands in as the image, since the operation ignores its value.
        image.width = image.height = 1;
        image.pixels = {0};
        from = {0, 0, 1, 1};
    }
    d->target->Blit(MakeAttrs(*d), to, image, from, rop);
    return true;
}

} // namespace vesk::gdi
