// Backings: made at a space's first drawing, filled, tracked by their refresh rectangle,
// flushed to the window and released.
#include <algorithm>

#include "display/devices/transform_slots.h"
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_state.h"
#include "display/devices/window/window_table.h"
#include "graph/graphic_status_chain.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "store/engine_window.h"
#include "store/store.h"

namespace vesk {
namespace {

// A window record refers to its backing by table index; FreeBacking stores 0 there when the
// backing is gone.
BackingEntry* BackingOf(const Record* numfen) {
    return numfen != nullptr ? FindBackingEntry(RecGetInt(numfen, A_NUMFEN_SSWIN)) : nullptr;
}

WindowEntry* WindowOf(const Record* numfen) {
    return numfen != nullptr ? FindWindowEntry(RecGetInt(numfen, A_NUMFEN_NUM)) : nullptr;
}

// The empty flag is what the other functions test; the -1 coordinates only make an unused
// rectangle recognisable.
void ClearRefreshRectangle(BackingEntry& b) {
    b.empty = true;
    b.left = b.top = b.right = b.bottom = -1;
    b.whole = false;
}

// The rectangle is in window pixels with its last column and row included: a backing 100 wide at x
// = 10 spans 10 to 109.
void MarkWhole(BackingEntry& b) {
    b.empty = false;
    b.left = b.backing.x;
    b.top = b.backing.y;
    b.right = b.backing.x + b.backing.width - 1;
    b.bottom = b.backing.y + b.backing.height - 1;
    b.whole = true;
}

// Draws on the test context when one is set, otherwise on the shared memory context with the
// backing's bitmap selected into it. The palette must be selected before filling, because the
// brush colour is an index into it. Bitmap and palette are put back afterwards, since a bitmap
// still selected into a context cannot be deleted properly.
void Fill(BackingEntry& b, int color) {
    WindowDeviceState& s = WindowDevice();
    const gdi::HDC dc = s.testDc != 0 ? s.testDc : s.memoryDc;
    if (dc == 0) return;
    const gdi::HGDIOBJ oldBitmap = s.testDc != 0 ? 0 : gdi::SelectObject(dc, b.backing.bitmap);
    const gdi::HPALETTE oldPalette = gdi::SelectPalette(dc, s.palette, false);
    gdi::RealizePalette(dc);
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::PALETTEINDEX(color));
    // Every pixel, the last row and column included.
    gdi::FillRect(dc, gdi::Rect{0, 0, b.backing.width, b.backing.height}, brush);
    gdi::DeleteObject(brush);
    if (oldPalette != 0) gdi::SelectPalette(dc, oldPalette, false);
    if (oldBitmap != 0) gdi::SelectObject(dc, oldBitmap);
}

// The record must not be null. With repaint, the window is first painted in its background colour
// while the bitmap still exists, because flushing paints at once. Only then are the bitmap, the
// window's reference to the index and the table entry removed, in that order, as the entry
// supplies the first two.
void FreeBacking(Record* numfen, bool repaint) {
    const int index = RecGetInt(numfen, A_NUMFEN_SSWIN);
    BackingEntry* b = FindBackingEntry(index);
    if (b != nullptr) {
        if (repaint) {
            const WindowEntry* w = WindowOf(numfen);
            Fill(*b, w != nullptr ? w->background : 0);
            MarkWhole(*b);
            FlushRefreshRectangle(numfen);
        }
        gdi::DeleteObject(b->backing.bitmap);
        if (WindowEntry* w = FindWindowEntry(b->window)) std::erase(w->backings, index);
        FreeBackingEntry(index);
    }
    RecSetInt(numfen, A_NUMFEN_SSWIN, 0);
}

} // namespace

// Does nothing when the record already has a backing. Sizes below 1 are raised to 1, and a
// negative colour leaves the pixels unfilled.
void CreateWindowBacking(Record* numfen, int left, int top, int width, int height, int color) {
    if (numfen == nullptr || BackingOf(numfen) != nullptr) return;
    const int index = AllocateBackingEntry();
    BackingEntry& b = *FindBackingEntry(index);
    b.backing = {std::max(width, 1), std::max(height, 1), left, top, 0};
    b.window = RecGetInt(numfen, A_NUMFEN_NUM);
    // Kept in the window's own pixels where it can be: the window then shows the picture
    // without a second buffer and a copy; the first write of anything else into the window
    // gives the backing pixels of its own (see gdi::CreateWindowBitmap).
    const WindowEntry* w = FindWindowEntry(b.window);
    // An adopted window, or one without a handle, gets a separate bitmap compatible with the
    // screen.
    b.backing.bitmap =
        w != nullptr && w->hwnd != 0 && !w->adopted
            ? gdi::CreateWindowBitmap(w->hwnd, left, top, b.backing.width, b.backing.height)
            : gdi::CreateCompatibleBitmap(gdi::GetScreenDC(), b.backing.width, b.backing.height);
    b.numfen = numfen;
    if (WindowEntry* w = FindWindowEntry(b.window)) w->backings.push_back(index);
    RecSetInt(numfen, A_NUMFEN_SSWIN, index);
    if (color >= 0) Fill(b, color);
}

// Points into the backing table, so the result must not be kept beyond the backing's release.
const Backing* GetWindowBacking(const Record* numfen) {
    const BackingEntry* b = BackingOf(numfen);
    return b != nullptr ? &b->backing : nullptr;
}

// Takes a point in the backing's own pixels and grows the refresh rectangle to include it. Returns
// 1 once the whole backing is marked, so callers can skip further points, and 0 otherwise, also
// when there is no backing.
int AddRefreshPoint(const Record* numfen, int x, int y) {
    BackingEntry* b = BackingOf(numfen);
    if (b == nullptr || b->whole) return b != nullptr ? 1 : 0;
    const WindowEntry* w = WindowOf(numfen);
    // Until the window is created there is no area worth narrowing; the flag lets later points
    // return at once.
    if (w == nullptr || !w->created) {
        b->whole = true;
        return 1;
    }
    const Backing& k = b->backing;
    // From the backing's pixels to the window's, in which the rectangle is kept.
    x += k.x;
    y += k.y;
    const int minX = k.x, maxX = k.x + k.width - 1;
    const int minY = k.y, maxY = k.y + k.height - 1;
    const bool clampLeft = x<minX, clampRight = x> maxX;
    const bool clampTop = y<minY, clampBottom = y> maxY;
    if (b->empty) {
        b->empty = false;
        b->left = b->right = std::clamp(x, minX, maxX);
        b->top = b->bottom = std::clamp(y, minY, maxY);
        return 0;
    }
    b->left = std::max(std::min(b->left, x), minX);
    b->right = std::min(std::max(b->right, x), maxX);
    b->top = std::max(std::min(b->top, y), minY);
    b->bottom = std::min(std::max(b->bottom, y), maxY);
    // Near an edge: within an eighth of the backing's width (height) of it.
    const int ex = k.width / 8, ey = k.height / 8;
    const bool nearLeft = clampLeft || b->left - minX <= ex;
    const bool nearRight = clampRight || maxX - b->right <= ex;
    const bool nearTop = clampTop || b->top - minY <= ey;
    const bool nearBottom = clampBottom || maxY - b->bottom <= ey;
    // Once the rectangle nearly fills the backing, tracking it further gains little. For a backing
    // 800 by 400 at the origin the margins are 100 and 50, so left <= 100, right >= 699, top <= 50
    // and bottom >= 349 mark it whole.
    if (nearLeft && nearRight && nearTop && nearBottom) MarkWhole(*b);
    return b->whole ? 1 : 0;
}

void FlushRefreshRectangle(const Record* numfen) {
    BackingEntry* b = BackingOf(numfen);
    if (b == nullptr) return;
    const WindowEntry* w = WindowOf(numfen);
    if (w != nullptr && w->created && w->hwnd != 0 && !b->empty) {
        // Windows rectangles leave out their right and bottom edges, so the inclusive bounds grow
        // by one: 10 to 109 becomes 10 to 110.
        const win::Rect r{b->left, b->top, b->right + 1, b->bottom + 1};
        win::InvalidateRect(w->hwnd, &r, false);
        win::UpdateWindow(w->hwnd);
    }
    // Cleared even when nothing could be shown, so the next drawing starts from an empty
    // rectangle.
    ClearRefreshRectangle(*b);
}

void FillWindowBacking(Record* numfen, int color) {
    BackingEntry* b = BackingOf(numfen);
    if (b == nullptr) return;
    Fill(*b, color);
    MarkWhole(*b);
}

// The area is in the backing's pixels and excludes its right and bottom edges. Unlike
// FillWindowBacking, it adds only that area to the refresh rectangle.
void ClearBackingArea(Record* numfen, const gdi::Rect& area, int color) {
    BackingEntry* b = BackingOf(numfen);
    WindowDeviceState& s = WindowDevice();
    const gdi::HDC dc = s.testDc != 0 ? s.testDc : s.memoryDc;
    if (b == nullptr || dc == 0) return;
    DropHeldContext();
    const gdi::HGDIOBJ oldBitmap = s.testDc != 0 ? 0 : gdi::SelectObject(dc, b->backing.bitmap);
    const gdi::HPALETTE oldPalette = gdi::SelectPalette(dc, s.palette, false);
    gdi::RealizePalette(dc);
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::PALETTEINDEX(color));
    gdi::FillRect(dc, area, brush);
    gdi::DeleteObject(brush);
    if (oldPalette != 0) gdi::SelectPalette(dc, oldPalette, false);
    if (oldBitmap != 0) gdi::SelectObject(dc, oldBitmap);
    // Two opposite corners are enough to cover the area; the second is the last pixel inside it.
    if (AddRefreshPoint(numfen, area.left, area.top) == 0)
        AddRefreshPoint(numfen, area.right - 1, area.bottom - 1);
}

// The device state owns the region made here, so the previous one is deleted first. A null area
// leaves no clip.
void SetPassClip(const gdi::Rect* area) {
    WindowDeviceState& s = WindowDevice();
    DropHeldContext();
    if (s.passClip != 0) gdi::DeleteObject(s.passClip);
    s.passClip =
        area != nullptr ? gdi::CreateRectRgn(area->left, area->top, area->right, area->bottom) : 0;
}

// Each window record of the space is filled with the colour of the space's transformation slot,
// but nothing is shown until a flush.
void ClearSpaceBackground(Record* space) {
    if (space == nullptr) return;
    const int color = GetTransformBackground(RecGetInt(space, A_ESPACE_NUMTRANS));
    ForEachMember(R_ESPACE_NUMFEN, space,
                  [&](Record* numfen) { FillWindowBacking(numfen, color); });
}

void ReleaseWindowBacking(Record* numfen) {
    if (numfen != nullptr) FreeBacking(numfen, true);
}

void ReleaseSpaceDisplay(Record* space) {
    if (space == nullptr) return;
    ForEachMember(R_ESPACE_NUMFEN, space, [](Record* numfen) { FreeBacking(numfen, true); });
}

// Frees the backing without repainting, so the pixels of a window the engine did not create stay
// as they are.
void ReleaseAdoptedWindowBacking(Record* numfen) {
    if (numfen != nullptr) FreeBacking(numfen, false);
}

void RefreshEngineWindow(int number, int) {
    const win::Hwnd hwnd = GetEngineWindowHandle(number);
    if (hwnd == 0) return;
    win::InvalidateRect(hwnd, nullptr, false);
    win::UpdateWindow(hwnd);
}

// An adopted window gets its saved window procedure back and stays open; one of the engine's own
// is destroyed.
void DestroyEngineWindow(int number) {
    WindowEntry* w = FindWindowEntry(number);
    if (w == nullptr || w->hwnd == 0) return;
    const win::Hwnd hwnd = w->hwnd;
    if (w->adopted) {
        if (win::IsWindow(hwnd)) win::SetWindowProc(hwnd, GetSavedWindowProc(number));
        SetSavedWindowProc(number, nullptr);
    }
    // The handle is cleared before destroying, because DestroyWindow sends messages to the window
    // procedure before it returns. The local copy keeps the value for the calls that follow.
    SetEngineWindowHandle(number, 0);
    if (!w->adopted && win::IsWindow(hwnd)) win::DestroyWindow(hwnd);
    w->adopted = false;
}

// Shows what was drawn in the space's first window record, except in metafile mode. The current
// drawing space is cleared in either case.
void WindowEndDrawing(Record* space) {
    DropHeldContext();
    if (!WindowDevice().metafileMode && space != nullptr)
        if (Record* numfen = FirstMemberOrNull(R_ESPACE_NUMFEN, space))
            FlushRefreshRectangle(numfen);
    SetCurrentDrawingSpace(nullptr);
}

void WindowExtendRefreshArea(double x1, double y1, double x2, double y2) {
    const Record* numfen = CurrentWindowRecord();
    if (numfen == nullptr) return;
    // Any two opposite corners will do, as the refresh rectangle grows by minimum and maximum.
    const Point corners[2] = {{x1, y1}, {x2, y2}};
    gdi::Point pixels[2];
    WorldToPixels(numfen, corners, pixels, 0);
    if (AddRefreshPoint(numfen, pixels[0].x, pixels[0].y) == 0)
        AddRefreshPoint(numfen, pixels[1].x, pixels[1].y);
}

} // namespace vesk
