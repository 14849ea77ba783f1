/*
 * Turns a text and its attributes into four corner points by measuring it in pixels with a font
 * selected into a memory device, then scaling, aligning and turning the result. Both public
 * measures end in the same routine and differ in the pixel height and the scale they hand it. The
 * attributes are filled beforehand, one code at a time or from a graphic's own entries, the second
 * way going through the first. Nothing is kept between calls: each measure creates and destroys
 * its own device and font.
 */
#include "display/text_extent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "display/font_table.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// The scale is size / 14, so at size 7 a width of 27 pixels gives (27 + 1) * 0.5 = 14 units.
constexpr double kMeasurePixels = 14.0;

// Extent turns the corners and TextFont picks its height rule by this same test, so a change here
// affects both.
bool IsRotatable(int precision) {
    return precision == 0 || precision == 2;
}

// Width, height and line height in pixels.
struct PixelExtent {
    double width = 0, height = 0, line = 0;
};

PixelExtent Measure(gdi::HDC dc, std::u16string_view text, const TextAttributes& a) {
    PixelExtent e;
    gdi::TextMetric metrics;
    if (gdi::GetTextMetrics(dc, &metrics)) e.line = metrics.height;
    // A single character centred both ways is measured by its inked box instead of its cell; if
    // the glyph metrics fail, it is measured like other text.
    if (text.size() == 1 && a.horizontal == 2 && a.vertical == 3) {
        gdi::GlyphMetrics glyph;
        if (gdi::GetGlyphMetrics(dc, text[0], &glyph)) {
            e.width = glyph.blackBoxX;
            e.height = e.line = glyph.blackBoxY;
            return e;
        }
    }
    const auto lines = SplitTextLines(text, a.separator);
    if (lines.size() == 1) {
        gdi::Size size;
        gdi::GetTextExtentPoint32(dc, text, &size);
        e.width = size.cx;
        e.height = e.line = size.cy;
        return e;
    }
    // The widest line gives the width, while the line height stays the one from the font metrics.
    for (std::u16string_view line : lines) {
        gdi::Size size;
        gdi::GetTextExtentPoint32(dc, line, &size);
        e.width = std::max(e.width, static_cast<double>(size.cx));
    }
    const double n = static_cast<double>(lines.size());
    // The interline is a fraction of the line height and only its size counts here; its sign sets
    // the direction in Extent. Three lines of 16 pixels at interline 0.5 give (2 * 0.5 + 3) * 16 =
    // 64.
    e.height = ((n - 1) * std::abs(a.interline) + n) * e.line;
    return e;
}

// Measured at `pixels` and scaled by k world units per pixel.
std::array<TextCorner, 4> Extent(std::u16string_view text, const TextAttributes& a, double pixels,
                                 double k) {
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HFONT font =
        gdi::CreateFontIndirect(TextFont(a.font, pixels, a.precision, a.expansion));
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc, font);
    PixelExtent e = Measure(dc, text, a);
    // The font must be out of the device before it is deleted, so the previous one is put back
    // first.
    gdi::SelectObject(dc, previous);
    gdi::DeleteObject(font);
    gdi::DeleteDC(dc);
    // One pixel is added to each measure before scaling, so even an empty text keeps a box one
    // pixel wide.
    const double w = (e.width + 1) * k;
    const double h = (e.height + 1) * k;
    const double lh = (e.line + 1) * k;

    double xmin = 0, xmax = w;
    if (a.horizontal == 2)
        xmin = -w / 2, xmax = w / 2;
    else if (a.horizontal == 3)
        xmin = -w, xmax = 0;
    // An interline of zero or less stacks further lines below the first, a positive one above it.
    // The vertical alignment places the first line, not the whole block. With h = 40 and lh = 20,
    // half alignment gives -30..10 downward and -10..30 upward; for a single line h equals lh and
    // both directions agree.
    const bool down = a.interline <= 0;
    double ymin = 0, ymax = 0;
    switch (a.vertical) {
    case 2:
        ymin = down ? -h : -lh, ymax = down ? 0 : h - lh;
        break;
    case 3:
        ymin = down ? lh / 2 - h : -lh / 2, ymax = down ? lh / 2 : h - lh / 2;
        break;
    default:
        ymin = down ? lh - h : 0, ymax = down ? lh : h;
        break;
    }
    std::array<TextCorner, 4> corners{{{xmin, ymin}, {xmax, ymin}, {xmax, ymax}, {xmin, ymax}}};
    // The anchor is the origin, so turning the corners about (0, 0) turns the text about its
    // anchor.
    if (IsRotatable(a.precision)) {
        const double c = std::cos(a.angle), s = std::sin(a.angle);
        for (TextCorner& p : corners)
            p = {c * p.x - s * p.y, s * p.x + c * p.y};
    }
    return corners;
}

} // namespace

std::array<TextCorner, 4> GetTextExtent(std::u16string_view text, const TextAttributes& a) {
    return Extent(text, a, kMeasurePixels, a.size / kMeasurePixels);
}

std::array<TextCorner, 4> GetTextExtent(std::u16string_view text, const TextAttributes& a,
                                        const Record* space) {
    Record* numfen =
        space != nullptr ? FirstMemberOrNull(R_ESPACE_NUMFEN, const_cast<Record*>(space)) : nullptr;
    const double c = numfen != nullptr ? RecGetDouble(numfen, A_NUMFEN_C) : 0;
    // A zero C would make the division below fail; it also stands for a missing space or
    // window-number record.
    if (c == 0) return GetTextExtent(text, a);
    // With C = -2 a pixel is 0.5 world units, so a size of 10 at label zoom 1 is measured at 1 *
    // 10 / 0.5 = 20 pixels.
    const double k = -1 / c;
    const double pixels = a.precision == 0 ? a.size * RecGetDouble(space, A_ESPACE_ZOOMP)
                                           : RecGetDouble(space, A_ESPACE_ZOOML) * a.size / k;
    return Extent(text, a, pixels, k);
}

gdi::LogFont TextFont(int index, double pixels, int precision, double expansion) {
    gdi::LogFont f;
    f.weight = gdi::FW_NORMAL;
    f.faceName = std::u16string(u"Arial");
    f.charSet = gdi::DEFAULT_CHARSET;
    f.clipPrecision = gdi::CLIP_LH_ANGLES;
    const FontEntry* e = GetFontEntry(index);
    if (e != nullptr && !e->name.empty()) {
        // An entry without a face name uses its own name as the face.
        f.faceName = e->faceName.empty() ? e->name : e->faceName;
        if (e->weight > 0) f.weight = e->weight;
        f.italic = e->style != 0;
    }
    if (IsRotatable(precision)) {
        pixels = std::max(pixels, 1.0);
        f.height = static_cast<int>(pixels + 0.5);
        // The width is set only for an expansion other than 1 and needs the entry's ratio: 12
        // pixels * 0.5 * 1.5 gives 9.
        if (expansion != 1.0 && e != nullptr)
            f.width = static_cast<int>(pixels * e->widthRatio * expansion);
        f.outPrecision = gdi::OUT_TT_PRECIS;
    } else {
        // Clamping before rounding keeps the index within 1..39: 12.6 becomes 13, and 100 becomes
        // 39.
        const int wanted = static_cast<int>(std::clamp(pixels, 1.0, 39.0) + 0.5);
        const int listed = e != nullptr ? e->sizeMap[static_cast<std::size_t>(wanted)] : 0;
        // A font with no listed sizes draws at the height asked for.
        f.height = listed > 0 ? listed : wanted;
        f.outPrecision = gdi::OUT_RASTER_PRECIS;
    }
    return f;
}

std::vector<std::u16string_view> SplitTextLines(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> lines;
    if (separator == 0) {
        lines.push_back(text);
        return lines;
    }
    std::size_t start = 0;
    // The loop runs one step past the last character to add the final line, so the result is never
    // empty: an empty text gives one empty line, and a trailing separator adds one. The views
    // point into the caller's text, which must outlive them.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}

void SetTextAttributeByCode(TextAttributes& a, int code, int i, double d) {
    switch (code) {
    case FTextColor:
        a.color = i;
        break;
    case FTextSize:
        a.size = d;
        break;
    case FTextFont:
        a.font = i;
        break;
    case FTextAngle:
        a.angle = d * std::numbers::pi / 180.0;
        break;
    case FTextPrecision:
        a.precision = i;
        break;
    case FCharExpansion:
        a.expansion = d;
        break;
    case FTextAlignment:
        // The two alignments share one number: 23 means centre (2) and half (3).
        a.horizontal = i / 10, a.vertical = i % 10;
        break;
    case FCharSpacing:
        a.spacing = d;
        break;
    case FTextPath:
        a.path = i;
        break;
    case FSeparator:
        a.separator = static_cast<char16_t>(i);
        break;
    case FInterlineSpacing:
        a.interline = d;
        break;
    default:
        break;
    }
}

void ApplyTextAttributeEntries(const Record* graphic, TextAttributes& a) {
    if (graphic == nullptr) return;
    auto* g = const_cast<Record*>(graphic);
    // The own entries come first, newest first: the first entry of a code met is the one in
    // force. The codes are few, so a bit per code remembers them.
    std::uint64_t seen = 0;
    // The walk ends on null or on coming back to the graphic itself.
    for (Record* e = RecFirstMember(R_OBJGRAPH_EFFDIR, g); e != nullptr && e != g;
         e = RecNextMember(R_OBJGRAPH_EFFDIR, e)) {
        if (RecGetOwner(R_EFFCLASSE_EFFDIR, e) != nullptr) break; // a group's entries follow
        const int state = RecGetInt(e, A_EFFDIR_ETAT);
        // A skipped entry does not mark its code as seen, so an older one can still apply.
        if (state != kEntryInForce && state != kEntryPending) continue;
        const int code = RecGetInt(e, A_EFFDIR_TYPEEFF);
        // The separator and interline codes get fixed bits 60 and 61; the others count from
        // FLineColor. Codes outside 0..61 are dropped before the shift.
        const int bit = code == FSeparator          ? 60
                        : code == FInterlineSpacing ? 61
                                                    : code - FLineColor;
        if (bit < 0 || bit > 61 || (seen >> bit & 1u) != 0) continue;
        seen |= std::uint64_t{1} << bit;
        SetTextAttributeByCode(a, code, RecGetInt(e, A_EFFDIR_VALINT),
                               RecGetDouble(e, A_EFFDIR_VALFLOAT));
    }
}

} // namespace vesk
