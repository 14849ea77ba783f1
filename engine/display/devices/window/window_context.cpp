// Drawing contexts of the window device, the pens and brushes made from the kept settings,
// the world-to-pixel conversion and the setters that keep those settings.
#include <cmath>

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_held_context.h"
#include "display/devices/window/window_state.h"
#include "display/devices/window/window_table.h"
#include "display/devices/window/window_text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "store/store.h"

namespace vesk {
namespace {

// Dash patterns in pixels of the line styles 2 to 5 for geometric pens.
constexpr std::uint32_t kDashed[] = {5, 5};
constexpr std::uint32_t kDotted[] = {2, 5};
constexpr std::uint32_t kDashDot[] = {5, 5, 2, 5};
constexpr std::uint32_t kDashDotDot[] = {5, 3, 2, 3, 2, 3};

// A style outside 2 to 5 gives an empty span, which MakeLinePen takes as a solid line. The spans
// refer to the constant arrays above, so they stay valid after the return.
std::span<const std::uint32_t> DashesOf(int style) {
    switch (style) {
    case 2:
        return kDashed;
    case 3:
        return kDotted;
    case 4:
        return kDashDot;
    case 5:
        return kDashDotDot;
    default:
        return {};
    }
}

GraphicAttributes& Block() {
    return CurrentGraphicAttributes();
}

// Keeps the pen that was selected before, because ReleaseDrawingContext has to put it back before
// it can delete the new one. Call it once per context: a second call would overwrite oldPen with
// the first new pen and lose the original.
void SelectPen(DrawingContext& c, gdi::HPEN pen) {
    c.pen = pen;
    c.oldPen = gdi::SelectObject(c.dc, pen);
}

void SelectBrush(DrawingContext& c, gdi::HBRUSH brush) {
    c.brush = brush;
    c.oldBrush = gdi::SelectObject(c.dc, brush);
}

} // namespace

// Makes a new pen from the kept settings on each call, and the caller owns it.
// PrepareDrawingContext hands it to SelectPen, so ReleaseDrawingContext deletes it.
gdi::HPEN MakeLinePen(gdi::HDC dc) {
    const WindowDeviceState& s = WindowDevice();
    const gdi::LogBrush brush{gdi::BS_SOLID, DeviceColor(s.lineColor, dc), 0};
    const int ends = gdi::PS_ENDCAP_FLAT | gdi::PS_JOIN_MITER;
    // A GDI cosmetic pen is one pixel wide and takes its dashes from the system style. Other
    // widths need a geometric pen, whose dashes are supplied below as a user style.
    if (s.pixelWidth == 1)
        return gdi::ExtCreatePen(gdi::PS_COSMETIC | s.systemStyle | ends, 1, brush);
    const std::span<const std::uint32_t> dashes = DashesOf(Block().lineStyle);
    if (dashes.empty())
        return gdi::ExtCreatePen(gdi::PS_GEOMETRIC | gdi::PS_SOLID | ends, s.pixelWidth, brush);
    // Six is the length of the longest pattern, kDashDotDot. A longer pattern needs a larger array
    // here.
    std::uint32_t scaled[6];
    const bool rgb = IsRgbTarget(dc);
    // On an RGB target the lengths grow with the device scale and are cut to whole units: with a
    // scale of 2.5 the dotted pattern {2, 5} becomes {5, 12}. Other targets use the pixel lengths
    // as they are.
    for (std::size_t i = 0; i < dashes.size(); ++i)
        scaled[i] = rgb ? static_cast<std::uint32_t>(dashes[i] * s.scale) : dashes[i];
    return gdi::ExtCreatePen(gdi::PS_GEOMETRIC | gdi::PS_USERSTYLE | ends, s.pixelWidth, brush,
                             std::span(scaled, dashes.size()));
}

// Style 3 gives a hatch when one is set and falls back to a solid brush when the hatch is -1.
// Styles other than 1 and 3 give a null brush, which leaves the interior unpainted. The caller
// owns the result.
gdi::HBRUSH MakeFillBrush(gdi::HDC dc) {
    const WindowDeviceState& s = WindowDevice();
    const gdi::COLORREF color = DeviceColor(s.fillColor, dc);
    if (s.brushStyle == 3 && s.hatch >= 0) return gdi::CreateHatchBrush(s.hatch, color);
    if (s.brushStyle == 1 || s.brushStyle == 3) return gdi::CreateSolidBrush(color);
    return gdi::CreateBrushIndirect(gdi::LogBrush{gdi::BS_NULL, 0, 0});
}

// Picks the target in a fixed order: printer, metafile, window, then memory context. A returned
// context with dc 0 means nothing is to be drawn. Any other result must go to
// ReleaseDrawingContext, which undoes the selections made here.
DrawingContext PrepareDrawingContext(const Record* numfen, int kind) {
    DrawingContext c;
    if (numfen == nullptr) return c;
    WindowDeviceState& s = WindowDevice();
    const int number = RecGetInt(numfen, A_NUMFEN_NUM);
    const Backing* backing = GetWindowBacking(numfen);
    // While a printer context is set it overrides the metafile and the window flag, and only
    // window number 0 is drawn.
    if (s.printerDc != 0) {
        if (number != 0) return c;
        c.dc = s.printerDc;
    } else if (s.metafileMode) {
        if (number != s.metafileWindow || s.metafileDc == 0) return c;
        c.dc = s.metafileDc;
    } else if ((kind & kOnWindow) != 0) {
        const WindowEntry* w = FindWindowEntry(number);
        if (w == nullptr || w->hwnd == 0 || backing == nullptr) return c;
        c.dc = gdi::GetDC(w->hwnd);
        if (c.dc == 0) return c;
        c.window = w->hwnd;
        const gdi::HRGN clip =
            gdi::CreateRectRgn(backing->x, backing->y, backing->x + backing->width - 1,
                               backing->y + backing->height - 1);
        gdi::SelectClipRgn(c.dc, clip);
        // SelectClipRgn works with a copy of the region, so the handle can be deleted at once.
        gdi::DeleteObject(clip);
        c.oldPalette = gdi::SelectPalette(c.dc, s.palette, false);
        gdi::RealizePalette(c.dc);
    } else {
        if (backing == nullptr) return c;
        // When PrepareHeldContext succeeds, c is complete and the pen and brush selection below is
        // skipped. A test context bypasses the held one.
        if (s.testDc == 0 && PrepareHeldContext(*backing, kind, c)) return c;
        // Another kind of drawing selects what it needs on the memory context itself.
        DropHeldContext();
        c.memory = true;
        c.dc = s.testDc != 0 ? s.testDc : s.memoryDc;
        if (c.dc == 0) return c;
        // GDI lets a bitmap be selected into only one context at a time, so the release must put
        // oldBitmap back before the backing can be used elsewhere. The test context keeps its own
        // surface.
        if (s.testDc == 0) c.oldBitmap = gdi::SelectObject(c.dc, backing->bitmap);
        // A null region removes clipping, so without a pass clip the whole bitmap can be drawn on.
        gdi::SelectClipRgn(c.dc, s.passClip);
        c.oldPalette = gdi::SelectPalette(c.dc, s.palette, false);
        gdi::RealizePalette(c.dc);
    }
    c.oldTextColor = gdi::GetTextColor(c.dc);
    gdi::SetBkMode(c.dc, gdi::TRANSPARENT);
    // Only the first matching kind counts: kMarkerPen together with kLinePen gives the marker pen.
    // kOnWindow chose the target above and combines with any of them.
    if ((kind & kMarkerPen) != 0) {
        SelectPen(c, gdi::CreatePen(gdi::PS_SOLID, 1, DeviceColor(s.markerColor, c.dc)));
    } else if ((kind & kLinePen) != 0) {
        SelectPen(c, MakeLinePen(c.dc));
    } else if ((kind & kFillBrush) != 0) {
        // The null pen keeps filled shapes from getting an outline in whatever pen was selected
        // before.
        SelectPen(c, gdi::CreatePen(gdi::PS_NULL, 0, 0));
        SelectBrush(c, MakeFillBrush(c.dc));
    } else if ((kind & kTextContext) != 0) {
        if (!PrepareTextContext(c, kind)) {
            // The bitmap, palette or window context is already taken at this point, so it has to
            // be given back before the empty context is returned.
            ReleaseDrawingContext(numfen, c);
            return DrawingContext{};
        }
    } else if ((kind & kMarkPen) != 0) {
        SelectPen(c, gdi::CreatePen(gdi::PS_SOLID, 1, gdi::PALETTEINDEX(s.markColor)));
        SelectBrush(c, gdi::CreateSolidBrush(gdi::PALETTEINDEX(s.markColor)));
    }
    // The memory context outlives this call and keeps its mix mode, so plain overwriting is set
    // again each time.
    gdi::SetROP2(c.dc, gdi::R2_COPYPEN);
    return c;
}

// Undoes PrepareDrawingContext. Each old object is selected back before the new one is deleted,
// since GDI objects must not be deleted while selected. The context is emptied at the end, so a
// second release returns at the first line.
void ReleaseDrawingContext(const Record*, DrawingContext& c) {
    if (c.dc == 0) return;
    // A held context gives back only the bitmap. Its other selections stay for the next call until
    // DropHeldContext.
    if (c.held) {
        gdi::SelectObject(c.dc, c.oldBitmap);
        c = DrawingContext{};
        return;
    }
    if (c.font != 0) {
        gdi::SelectObject(c.dc, c.oldFont);
        gdi::DeleteObject(c.font);
    }
    gdi::SetTextColor(c.dc, c.oldTextColor);
    if (c.brush != 0) {
        gdi::SelectObject(c.dc, c.oldBrush);
        gdi::DeleteObject(c.brush);
    }
    if (c.pen != 0) {
        gdi::SelectObject(c.dc, c.oldPen);
        gdi::DeleteObject(c.pen);
    }
    // Printer and metafile contexts are left out because no clip or palette was set on them.
    if (c.memory || c.window != 0) {
        gdi::SelectClipRgn(c.dc, 0);
        if (c.oldPalette != 0) gdi::SelectPalette(c.dc, c.oldPalette, false);
    }
    if (c.oldBitmap != 0) gdi::SelectObject(c.dc, c.oldBitmap);
    if (c.window != 0) gdi::ReleaseDC(c.window, c.dc);
    c = DrawingContext{};
}

int WorldToPixels(const Record* numfen, std::span<const Point> world, gdi::Point* out, int flags) {
    const WindowDeviceState& s = WindowDevice();
    const bool recorded =
        s.metafileMode && numfen != nullptr && RecGetInt(numfen, A_NUMFEN_NUM) == s.metafileWindow;
    double a, b, c, d;
    if (recorded) {
        const PlacementTransform& t = GetDeviceTransform();
        a = t.m11, b = t.tx, c = t.m22, d = t.ty;
    } else {
        a = RecGetDouble(numfen, A_NUMFEN_A), b = RecGetDouble(numfen, A_NUMFEN_B);
        c = RecGetDouble(numfen, A_NUMFEN_C), d = RecGetDouble(numfen, A_NUMFEN_D);
    }
    int dx = 0, dy = 0;
    // The projection gives pixels of the backing; adding the backing's place turns them into
    // client pixels of the window.
    if ((flags & kWindowCoordinates) != 0)
        if (const Backing* k = GetWindowBacking(numfen)) dx = k->x, dy = k->y;
    const bool cull = (flags & kCullForMetafile) != 0 && recorded;
    // Left, right, above, below: how many points in a row lay beyond that side.
    int beyond[4] = {1, 1, 1, 1};
    int written = 0;
    for (const Point& p : world) {
        const gdi::Point q{static_cast<int>(a * p.x + b) + dx, static_cast<int>(c * p.y + d) + dy};
        bool marked = false;
        if (cull) {
            const bool sides[4] = {q.x<0, q.x> s.metafileWidth, q.y > s.metafileHeight, q.y < 0};
            // Runs of points beyond one side are shortened. After an inside point the first and
            // last of the run remain: x values 5, -1, -2, -3, 4 give 5, -1, -3, 4. The counters
            // start at 1, so a run at the very beginning keeps only its last point: -1, -2, -3, 4
            // gives -3, 4.
            for (int k = 0; k < 4; ++k) {
                if (!sides[k])
                    beyond[k] = 0;
                else if (beyond[k] < 2)
                    ++beyond[k];
                else
                    marked = true;
            }
        }
        if (marked && written > 0)
            out[written - 1] = q;
        else
            out[written++] = q;
    }
    return written;
}

void WindowSetLineColor(int index) {
    Block().lineColor = index;
    WindowDevice().lineColor = index;
}

void WindowSetLineStyle(int style) {
    Block().lineStyle = style;
    // Styles 2 to 5 become the GDI styles 1 to 4, dash to dash-dot-dot. The block keeps the
    // unshifted number, which DashesOf expects.
    WindowDevice().systemStyle = style >= 2 && style <= 5 ? style - 1 : gdi::PS_SOLID;
}

void WindowSetLineWidth(double width) {
    Block().lineWidth = width;
    WindowDeviceState& s = WindowDevice();
    // The fraction is cut off, so a width of 1.9 on the screen becomes 1 and takes the cosmetic
    // branch of MakeLinePen.
    s.pixelWidth = static_cast<int>(IsPrintingOrRecording() ? width * s.scale : width);
}

void WindowSetMarkerColor(int index) {
    Block().markerColor = index;
    WindowDevice().markerColor = index;
}

void WindowSetFillColor(int index) {
    Block().fillColor = index;
    WindowDevice().fillColor = index;
}

void WindowSetFillStyle(int style) {
    // Unlike the other setters, this one also normalizes the value kept in the block. The 0 leads
    // to a null brush in MakeFillBrush.
    const int stored = style == 1 || style == 3 ? style : 0;
    Block().fillStyle = stored;
    WindowDevice().brushStyle = stored;
}

void WindowSetHatchIndex(int index) {
    Block().hatchIndex = index;
    static constexpr int kHatches[] = {gdi::HS_HORIZONTAL, gdi::HS_VERTICAL, gdi::HS_BDIAGONAL,
                                       gdi::HS_FDIAGONAL};
    // HS_HORIZONTAL is 0, so "no hatch" has to be -1. Index 3 gives HS_BDIAGONAL, while 0 or 5
    // gives -1.
    WindowDevice().hatch = index >= 1 && index <= 4 ? kHatches[index - 1] : -1;
}

void WindowSetMarkColor(int index) {
    Block().markColor = index;
    WindowDevice().markColor = index;
}

} // namespace vesk
