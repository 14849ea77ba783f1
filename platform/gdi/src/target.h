// What a DC hands to its device: device coordinates and resolved attributes.
#pragma once

#include "platform/gdi/text.h"
#include "platform/gdi/types.h"
#include "region.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace vesk::gdi::detail {

struct DevPen {
    bool null = false;
    bool cosmetic = true; // one pixel, drawn by hand on pixels
    int style = PS_SOLID; // PS_SOLID..PS_USERSTYLE, PS_INSIDEFRAME
    double width = 1;     // device units, geometric pens only
    int cap = PS_ENDCAP_ROUND;
    int join = PS_JOIN_ROUND;
    std::vector<double> dashes; // device units, geometric pens only
    COLORREF color = 0;         // resolved, never palette-relative
    std::uint32_t rgb = 0;      // 0x00RRGGBB
};

struct DevBrush {
    int style = BS_SOLID;
    int hatch = 0;
    COLORREF color = 0;
    std::uint32_t rgb = 0;
};

struct Attrs {
    DevPen pen;
    DevBrush brush;
    int rop2 = R2_COPYPEN;
    int bkMode = OPAQUE;
    COLORREF bkColor = 0xFFFFFF;
    std::uint32_t bkRgb = 0xFFFFFF;
    int polyFillMode = ALTERNATE;
    // Anti-aliased edges; raster operations other than a copy stay hard-edged.
    bool smooth = false;
    const Region* clip = nullptr; // device coordinates; null: no clip
};

enum class ArcKind { Arc, Pie, Chord };

// Pixels 0x00RRGGBB (the top byte is ignored), top row first: its own, or a view of another
// DC's pixels that stay put while it is read (rows `viewStride` pixels apart).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    const std::uint32_t* view = nullptr;
    long long viewStride = 0;

    bool Empty() const { return view == nullptr && pixels.empty(); }
    const std::uint32_t* Row(long long y) const {
        return view != nullptr ? view + y * viewStride : pixels.data() + y * width;
    }
};

struct TextRun {
    std::u16string text;
    Point reference; // device point passed to TextOut
    unsigned align = 0;
    LogFont font;        // heights in device units
    std::vector<int> dx; // advance of each unit, character extra included
    COLORREF textColor = 0;
    std::uint32_t textRgb = 0;
    bool opaque = false;
    // Glyphs, for devices that draw them.
    cairo_scaled_font_t* scaledFont = nullptr;
    std::vector<std::uint32_t> glyphs;
    std::vector<double> glyphX, glyphY;
    double box[8] = {}; // the cell box corners, device coordinates
    bool antialias = false;
};

// Raw pixels a DC may read (GetPixel, BitBlt sources, GetDIBits).
struct Pixels {
    std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // in pixels
};

class Target {
  public:
    virtual ~Target() = default;
    virtual void Polyline(const Attrs& a, std::span<const Point> points) = 0;
    virtual void Polygon(const Attrs& a, std::span<const Point> points) = 0;
    virtual void Rectangle(const Attrs& a, const Rect& r) = 0;
    virtual void Ellipse(const Attrs& a, const Rect& r) = 0;
    virtual void Arc(const Attrs& a, ArcKind kind, const Rect& box, Point start, Point end) = 0;
    virtual void SetPixel(const Attrs& a, Point p, COLORREF color, std::uint32_t rgb) = 0;
    // Fills with a.brush, pen and raster operation ignored.
    virtual void FillRect(const Attrs& a, const Rect& r) = 0;
    virtual void Text(const Attrs& a, const TextRun& run) = 0;
    // dest may have negative width or height (mirroring); src is a rectangle
    // of `image` (right/bottom exclusive); rop is a ternary raster operation.
    virtual void Blit(const Attrs& a, const Rect& dest, const PixelImage& image, const Rect& src,
                      std::uint32_t rop) = 0;
    virtual Pixels ReadPixels() { return {}; }
    virtual bool Antialias() const { return false; }
};

} // namespace vesk::gdi::detail
