// Text on the window device: the font and colours made from the current text attributes,
// single and multi-line layout with alignment and orientation, and the centred single glyph.
#include "display/devices/window/window_text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "display/devices/transform_slots.h"
#include "display/devices/window/window_state.h"
#include "display/font_table.h"
#include "display/text_extent.h"
#include "graph/drawings/symbol_items.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr double kSmallestText = 4.5;

GraphicAttributes& Block() {
    return CurrentGraphicAttributes();
}

// These precisions turn the text with the current orientation; the others draw it along x with an
// upright font.
bool Rotates(int precision) {
    return precision == 0 || precision == 2;
}

// The description is also kept in the device state, where the metrics fallback and the glyph
// measurement read its height and face. The font and the one it replaced stay in the context for
// its release.
void SelectFont(DrawingContext& c, const gdi::LogFont& f) {
    WindowDevice().font = f;
    c.font = gdi::CreateFontIndirect(f);
    c.oldFont = gdi::SelectObject(c.dc, c.font);
}

void CreateRotatedFont(DrawingContext& c, int index, double h, double expansion) {
    gdi::LogFont f = TextFont(index, h, 2, expansion);
    // The angle comes from the font kept in the state, where WindowSetTextOrientation put it. It
    // must be copied before SelectFont overwrites that font.
    f.escapement = WindowDevice().font.escapement;
    f.orientation = WindowDevice().font.orientation;
    SelectFont(c, f);
    const GraphicAttributes& a = Block();
    // The spacing is a fraction of the text size: size 12 with spacing 0.25 adds 3 units between
    // characters, with fractions cut off.
    gdi::SetTextCharacterExtra(c.dc, static_cast<int>(a.textSize * a.charSpacing));
}

void CreateUprightFont(DrawingContext& c, int index, double h) {
    // A copy is needed because SelectFont replaces the kept font, angles included.
    const gdi::LogFont kept = WindowDevice().font;
    SelectFont(c, TextFont(index, h, 1, 1.0));
    // The orientation stays for the next rotated font.
    WindowDevice().font.escapement = kept.escapement;
    WindowDevice().font.orientation = kept.orientation;
    gdi::SetTextCharacterExtra(c.dc, 0);
}

double PointZoom() {
    const Record* space = GetCurrentDrawingSpace();
    return space != nullptr ? RecGetDouble(space, A_ESPACE_ZOOMP) : 1.0;
}

double LabelZoom() {
    const Record* space = GetCurrentDrawingSpace();
    return space != nullptr ? RecGetDouble(space, A_ESPACE_ZOOML) : 1.0;
}

struct Metrics {
    double height, ascent, descent, maxWidth;
};

Metrics MetricsOf(gdi::HDC dc) {
    gdi::TextMetric m;
    if (gdi::GetTextMetrics(dc, &m))
        return {double(m.height), double(m.ascent), double(m.descent), double(m.maxCharWidth)};
    // Without metrics, a quarter of the height is taken as descent: 20 gives ascent 15 and descent
    // 5. The width is then unknown and counts as 0.
    const int h = WindowDevice().font.height;
    const int descent = h / 4;
    return {double(h), double(h - descent), double(descent), 0};
}

// The text's direction: the orientation for the rotating precisions, else along x.
void Direction(double& c, double& s) {
    // Gives the cosine and sine of the direction, so (3, 4) becomes 0.6 and 0.8. A zero
    // orientation falls back to the x axis instead of dividing by zero.
    const GraphicAttributes& a = Block();
    c = 1, s = 0;
    const double length = std::hypot(a.orientationX, a.orientationY);
    if (Rotates(a.textPrecision) && length != 0)
        c = a.orientationX / length, s = a.orientationY / length;
}

gdi::Point Anchor(const Record* numfen, double x, double y, const PlacementTransform& t) {
    const Point world = TransformPoint(x, y, t);
    gdi::Point p;
    WorldToPixels(numfen, std::span(&world, 1), &p, 0);
    return p;
}

// Width and height are applied on both sides of the anchor, since alignment may put the text on
// either side. Rotated text uses the larger of the two both ways. The second corner is added only
// when the first call returns 0.
void GrowRefresh(const Record* numfen, int px, int py, double w, double h, bool rotated) {
    if (rotated) w = h = std::max(w, h);
    if (AddRefreshPoint(numfen, static_cast<int>(px - w), static_cast<int>(py - h)) == 0)
        AddRefreshPoint(numfen, static_cast<int>(px + w), static_cast<int>(py + h));
}

// Finds the first baseline from the anchor, alignment and font metrics, then steps from line to
// line along the turned vertical. The metrics are read after the context is prepared, because they
// belong to the font selected in it. Once obtained, the context is released on both ways out.
void DrawTextString(std::u16string_view text, double x, double y, const PlacementTransform& t,
                    int kind) {
    const Record* numfen = CurrentWindowRecord();
    if (numfen == nullptr) return;
    DrawingContext dc = PrepareDrawingContext(numfen, kind);
    if (!dc) return;
    const gdi::Point p = Anchor(numfen, x, y, t);
    const Metrics m = MetricsOf(dc.dc);
    const GraphicAttributes& a = Block();
    int h = a.horizontal, v = a.vertical;
    // A mirror in one axis swaps the alignments on that axis, left with right (1 and 3) or 2 with
    // 4, so the text stays on the mirrored side of its anchor. Centred values do not change.
    if (t.sx < 0 && t.sy > 0) h = h == 1 ? 3 : h == 3 ? 1 : h;
    if (t.sy < 0 && t.sx > 0) v = v == 2 ? 4 : v == 4 ? 2 : v;
    // A single unrotated line at bottom left needs no layout, as GDI can align it to the anchor
    // itself. Its refresh width is estimated from the widest character.
    if (a.separator == 0 && h == 1 && v == 4 && !Rotates(a.textPrecision)) {
        gdi::SetTextAlign(dc.dc, gdi::TA_BOTTOM | gdi::TA_LEFT);
        gdi::TextOut(dc.dc, p.x, p.y, text);
        AddRefreshPoint(numfen, p.x, p.y);
        AddRefreshPoint(numfen, static_cast<int>(p.x + m.maxWidth * double(text.size())),
                        static_cast<int>(p.y - m.height));
        ReleaseDrawingContext(numfen, dc);
        return;
    }
    const std::vector<std::u16string_view> lines = SplitTextLines(text, a.separator);
    std::size_t longest = 0;
    for (std::u16string_view line : lines)
        longest = std::max(longest, line.size());
    const double n = double(lines.size());
    double c, s;
    Direction(c, s);
    // A positive m22 means device y runs the same way as world y, so a step down the page is
    // negative; otherwise it is positive.
    const bool yUp = GetDeviceTransform().m22 > 0;
    // Spacing 0.5 with height 20 gives a step of 30. The sign does not affect the step; it only
    // decides below whether the block's height shifts the first line.
    const double step = (std::abs(a.interlineSpacing) + 1) * m.height;
    double dx = 0, dy = 0;
    if (lines.size() > 1) {
        dx = s * step;
        dy = yUp ? -c * step : c * step;
    }
    const bool down = a.interlineSpacing >= 0;
    double d = 0;
    if (v == 2)
        d = -m.ascent;
    else if (v == 3)
        d = (m.descent - m.ascent) * 0.5 + (down ? (n - 1) * step * 0.5 : 0);
    else if (v == 4)
        d = m.descent + (down ? (n - 1) * step : 0);
    // The offset is at right angles to the text direction, so it is turned by the same cosine and
    // sine.
    double lx = p.x - d * s;
    double ly = yUp ? p.y + d * c : p.y - d * c;
    const unsigned horizontal = h == 2 ? gdi::TA_CENTER : h == 3 ? gdi::TA_RIGHT : gdi::TA_LEFT;
    gdi::SetTextAlign(dc.dc, gdi::TA_BASELINE | horizontal);
    for (std::u16string_view line : lines) {
        // The position is summed in doubles and cut to whole pixels only for the call, so
        // fractions do not build up over many lines.
        gdi::TextOut(dc.dc, static_cast<int>(lx), static_cast<int>(ly), line);
        lx += dx;
        ly += dy;
    }
    const double width = m.maxWidth * double(longest);
    const double height = lines.size() > 1 ? std::trunc(n * step) : m.height;
    GrowRefresh(numfen, p.x, p.y, width, height, !(c == 1 && s == 0));
    ReleaseDrawingContext(numfen, dc);
}

// Centres the glyph's black box on the anchor instead of its character cell, whose side bearings
// and ascent would leave a symbol off centre.
void DrawCentredGlyph(char16_t ch, double x, double y, const PlacementTransform& t, int kind) {
    const Record* numfen = CurrentWindowRecord();
    if (numfen == nullptr) return;
    DrawingContext dc = PrepareDrawingContext(numfen, kind);
    if (!dc) return;
    const Metrics m = MetricsOf(dc.dc);
    // The face of the font index, none when the index has no font of its own.
    const FontEntry* e = GetFontEntry(Block().textFont);
    const std::u16string face =
        e != nullptr && !e->name.empty() ? WindowDevice().font.faceName : std::u16string();
    const GlyphBox g = GetGlyphBox(ch, face, WindowDevice().font.height);
    const gdi::Point p = Anchor(numfen, x, y, t);
    // The vector from the box centre to the glyph origin, y upwards. Origin (1, 14) with a box 10
    // wide and 14 high gives (-6, -7): the baseline starts 6 pixels left of the anchor and 7 below
    // it.
    const double gx = -(g.originX + g.width / 2.0), gy = g.height / 2.0 - g.originY;
    double c, s;
    Direction(c, s);
    // The offset is turned with the text, so a rotated glyph stays centred on the same point.
    const double px = p.x + gx * c - gy * s;
    const double turn = gy * c + gx * s;
    const double py = GetDeviceTransform().m22 > 0 ? p.y + turn : p.y - turn;
    gdi::SetTextAlign(dc.dc, gdi::TA_BASELINE | gdi::TA_LEFT);
    gdi::TextOut(dc.dc, static_cast<int>(px), static_cast<int>(py), std::u16string_view(&ch, 1));
    GrowRefresh(numfen, p.x, p.y, m.maxWidth, m.height, !(c == 1 && s == 0));
    ReleaseDrawingContext(numfen, dc);
}

} // namespace

bool PrepareTextContext(DrawingContext& c, int kind) {
    const GraphicAttributes& a = Block();
    const bool rgbTarget = IsRgbTarget(c.dc);
    double h;
    // Precision 0 sizes text without the device transform, by the device scale on printer and
    // metafile or by the space's point zoom on screen. The others scale with the drawing: size 0.5
    // at m11 20 gives 10 pixels, while at m11 8 it gives 4 and is refused.
    if (a.textPrecision == 0) {
        h = a.textSize * (rgbTarget ? WindowDevice().scale : PointZoom());
    } else {
        h = a.textSize * std::abs(GetDeviceTransform().m11);
        if ((kind & kLabelText) != 0) h *= LabelZoom();
    }
    // Written as a negation so that a height that is not a number is refused too. Nothing has been
    // selected yet, so there is nothing to undo.
    if (!(h >= kSmallestText)) return false;
    gdi::SetTextColor(c.dc, DeviceColor(a.textColor, c.dc));
    int background = a.textBackground;
    // A background of -1 stands for the one of the current space's transform. Any value still
    // negative after this leaves the context's background mode as it was.
    if (background == -1) {
        const Record* space = GetCurrentDrawingSpace();
        background =
            space != nullptr ? GetTransformBackground(RecGetInt(space, A_ESPACE_NUMTRANS)) : -2;
    }
    if (background >= 0) {
        gdi::SetBkMode(c.dc, gdi::OPAQUE);
        gdi::SetBkColor(c.dc, DeviceColor(background, c.dc));
    }
    if (Rotates(a.textPrecision))
        CreateRotatedFont(c, a.textFont, h, a.charExpansion);
    else
        CreateUprightFont(c, a.textFont, h);
    return true;
}

GlyphBox GetGlyphBox(char16_t ch, std::u16string_view face, int height) {
    // Measuring in a context of its own leaves the font of the drawing in progress selected. No
    // angle is set, so the box is that of the upright glyph.
    const gdi::HDC dc = gdi::CreateCompatibleDC(gdi::GetScreenDC());
    gdi::LogFont f;
    f.height = height;
    f.weight = gdi::FW_NORMAL;
    f.charSet = gdi::DEFAULT_CHARSET;
    f.outPrecision = gdi::OUT_TT_PRECIS;
    f.faceName = face.empty() ? u"Arial" : std::u16string(face);
    const gdi::HFONT font = gdi::CreateFontIndirect(f);
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, font);
    gdi::GlyphMetrics gm;
    GlyphBox box{0, 0, height, height};
    if (gdi::GetGlyphMetrics(dc, ch, &gm))
        box = {gm.glyphOrigin.x, gm.glyphOrigin.y, gm.blackBoxX, gm.blackBoxY};
    // The old font goes back first, because a font must not be deleted while it is selected.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(font);
    gdi::DeleteDC(dc);
    return box;
}

void WindowSetTextOrientation(double x, double y, const PlacementTransform& t) {
    // Under a mirror in x the direction is reversed beforehand: (1, 0) with sx -1 ends as (1, 0)
    // again, so the text still reads left to right.
    if (t.sx < 0 && t.sy > 0) x = -x, y = -y;
    // Transforming two points and subtracting removes the translation and leaves only the
    // direction.
    const Point origin = TransformPoint(0, 0, t);
    const Point tip = TransformPoint(x, y, t);
    const double vx = tip.x - origin.x, vy = tip.y - origin.y;
    double angle;
    if (vx == 0)
        angle = vy > 0 ? 90 : vy < 0 ? -90 : 0;
    else {
        angle = std::atan2(vy, vx) * 57.29577951308232;
        if (angle < 0) angle += 360;
    }
    // The angle follows the sense of device y, as the baseline offsets in DrawTextString do.
    if (GetDeviceTransform().m22 > 0) angle = -angle;
    GraphicAttributes& a = Block();
    a.orientationX = vx;
    a.orientationY = vy;
    a.textAngle = angle;
    gdi::LogFont& f = WindowDevice().font;
    // GDI takes tenths of a degree, so 30 degrees becomes 300. The next rotated font copies both
    // fields from here.
    f.escapement = f.orientation = static_cast<int>(angle * 10);
}

std::array<TextCorner, 4> GetTextExtent(std::u16string_view text, const Record* space,
                                        const PlacementTransform& t, const GraphicAttributes& b) {
    TextAttributes a;
    a.color = b.textColor;
    a.size = b.textSize;
    a.font = b.textFont;
    a.precision = b.textPrecision;
    a.expansion = b.charExpansion;
    a.horizontal = b.horizontal;
    a.vertical = b.vertical;
    a.spacing = b.charSpacing;
    a.path = b.textPath;
    a.separator = b.separator;
    a.interline = b.interlineSpacing;
    double vx = b.orientationX, vy = b.orientationY;
    // The same reversal as in WindowSetTextOrientation, so the measured direction matches the
    // drawn one.
    if (t.sx < 0 && t.sy > 0) vx = -vx, vy = -vy;
    const Point origin = TransformPoint(0, 0, t);
    const Point tip = TransformPoint(vx, vy, t);
    // A direction that collapses to a point leaves the angle at its default. Otherwise it is in
    // radians, unlike the degrees kept for drawing.
    if (tip.x != origin.x || tip.y != origin.y)
        a.angle = std::atan2(tip.y - origin.y, tip.x - origin.x);
    return GetTextExtent(text, a, space);
}

void WindowDrawTextItem(const Record* item, const PlacementTransform& t) {
    const Record* r = item != nullptr && RecGetInt(item, A_ITEM_CODE) == kItemText
                          ? GetItemRecord(item)
                          : nullptr;
    if (r == nullptr) return;
    const char16_t* memo = RecGetString(r, A_TEXTE_MEMO);
    const std::u16string_view text = memo != nullptr ? memo : u"";
    const double x = RecGetDouble(r, A_TEXTE_X), y = RecGetDouble(r, A_TEXTE_Y);
    const GraphicAttributes& a = Block();
    // A single character centred both ways is placed by its black box; longer or otherwise aligned
    // text goes by the font's metrics.
    if (text.size() == 1 && a.horizontal == 2 && a.vertical == 3)
        DrawCentredGlyph(text[0], x, y, t, kTextContext);
    else
        DrawTextString(text, x, y, t, kTextContext);
}

void WindowDrawLabelText(const Record* label, const PlacementTransform& t) {
    if (label == nullptr || label->tag != T_TEXTEGRAPH) return;
    const char16_t* value = RecGetString(label, A_TEXTEGRAPH_VALTEXTE);
    // The label flag makes PrepareTextContext apply the space's label zoom, except at precision 0,
    // which uses the scale or point zoom alone. A missing string is drawn as empty text.
    DrawTextString(value != nullptr ? value : u"", RecGetDouble(label, A_TEXTEGRAPH_X),
                   RecGetDouble(label, A_TEXTEGRAPH_Y), t, kTextContext | kLabelText);
}

} // namespace vesk
