// Painting an engine window: each backing shown in it is copied through the update region,
// and what remains invalid of the engine's own window is filled with its background colour.
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_state.h"
#include "display/devices/window/window_table.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace vesk {
namespace {

// Builds the union of the region's rectangles. The caller owns the result and must delete it; an
// empty region gives an empty GDI region, which clips away all drawing.
gdi::HRGN ToGdiRegion(const win::Region& region) {
    const gdi::HRGN out = gdi::CreateRectRgn(0, 0, 0, 0);
    for (const win::Rect& r : region.Rects()) {
        const gdi::HRGN part = gdi::CreateRectRgn(r.left, r.top, r.right, r.bottom);
        gdi::CombineRgn(out, out, part, gdi::RGN_OR);
        // CombineRgn has copied the part into the result, so it is freed on each turn.
        gdi::DeleteObject(part);
    }
    return out;
}

// Copies the invalid part of one backing to the window, then validates the area the backing
// covers. That keeps later backings and FillMargins from painting over it.
void CopyBacking(win::Hwnd hwnd, const Backing& b) {
    WindowDeviceState& s = WindowDevice();
    win::Region update;
    // Must be read before the ValidateRect below, which removes this backing's area from the
    // update region.
    win::GetUpdateRgn(hwnd, &update);
    const gdi::HDC dc = gdi::GetDC(hwnd);
    if (dc == 0) return;
    const gdi::HRGN clip = ToGdiRegion(update);
    gdi::SelectClipRgn(dc, clip);
    gdi::DeleteObject(clip);
    // A backing living in the window's pixels is on show already.
    if (s.memoryDc != 0 && !gdi::BitmapLivesInWindow(b.bitmap, hwnd)) {
        const gdi::HGDIOBJ old = gdi::SelectObject(s.memoryDc, b.bitmap);
        // Only the part of the backing under the update region is copied: a small change
        // must not cost a copy of the whole backing.
        win::Rect part{b.x, b.y, b.x + b.width, b.y + b.height};
        if (!update.Rects().empty()) {
            win::Rect box = update.Rects().front();
            for (const win::Rect& r : update.Rects())
                box = {std::min(box.left, r.left), std::min(box.top, r.top),
                       std::max(box.right, r.right), std::max(box.bottom, r.bottom)};
            // The backing's rectangle cut to the bounding box of the update region. A backing of
            // 100 by 80 at (10,10) under a box from (50,50) to (200,200) leaves (50,50) to
            // (110,90), read from (40,40) in the bitmap.
            part = {std::max(part.left, box.left), std::max(part.top, box.top),
                    std::min(part.right, box.right), std::min(part.bottom, box.bottom)};
        }
        if (part.left < part.right && part.top < part.bottom)
            gdi::BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top,
                        s.memoryDc, part.left - b.x, part.top - b.y, gdi::SRCCOPY);
        if (old != 0) gdi::SelectObject(s.memoryDc, old);
    }
    gdi::ReleaseDC(hwnd, dc);
    win::Rect client;
    win::GetClientRect(hwnd, &client);
    win::Rect covered{std::max(b.x, client.left), std::max(b.y, client.top),
                      std::min(b.x + b.width, client.right),
                      std::min(b.y + b.height, client.bottom)};
    // Also done when no copy was needed because the bitmap lives in the window: those pixels are
    // already right and must not be filled as margin.
    if (covered.left < covered.right && covered.top < covered.bottom)
        win::ValidateRect(hwnd, &covered);
}

// Expects the backings to have been copied and validated first, so that the region BeginPaint
// hands over holds only what they left uncovered.
void FillMargins(win::Hwnd hwnd, int background) {
    win::PaintStruct ps;
    win::BeginPaint(hwnd, &ps);
    const gdi::HDC dc = gdi::GetDC(hwnd);
    if (dc != 0 && !ps.region.Empty()) {
        // PALETTEINDEX colours refer to the palette selected in the context, so the engine's
        // palette is selected and realized before the brush is used.
        const gdi::HPALETTE old = gdi::SelectPalette(dc, GetEnginePalette(), false);
        gdi::RealizePalette(dc);
        const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::PALETTEINDEX(background));
        // A context from GetDC is not clipped to the update region, so the fill goes rectangle by
        // rectangle to spare the backings.
        for (const win::Rect& r : ps.region.Rects())
            gdi::FillRect(dc, gdi::Rect{r.left, r.top, r.right, r.bottom}, brush);
        gdi::DeleteObject(brush);
        if (old != 0) gdi::SelectPalette(dc, old, false);
    }
    if (dc != 0) gdi::ReleaseDC(hwnd, dc);
    win::EndPaint(hwnd, ps);
}

} // namespace

void PaintEngineWindow(win::Hwnd hwnd, int number, bool nonClient) {
    const WindowEntry* w = FindWindowEntry(number);
    if (w == nullptr) {
        // An empty paint validates the window; otherwise Windows would keep sending WM_PAINT for
        // it.
        if (!nonClient) {
            win::PaintStruct ps;
            win::BeginPaint(hwnd, &ps);
            win::EndPaint(hwnd, ps);
        }
        return;
    }
    // Backings come before margins because each copy validates its own area. Indexes without an
    // entry are skipped.
    for (int index : w->backings)
        if (const BackingEntry* b = FindBackingEntry(index)) CopyBacking(hwnd, b->backing);
    // In an adopted window, what the backings do not cover is neither filled nor validated here.
    if (!w->adopted) FillMargins(hwnd, w->background);
}

} // namespace vesk
