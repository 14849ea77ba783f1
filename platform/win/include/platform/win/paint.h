// Update regions, validation and the paint bracket.
#pragma once

#include "platform/win/region.h"
#include "platform/win/types.h"

namespace vesk::win {

// rect nullptr means the whole client area. `erase` is kept for the painter.
bool InvalidateRect(Hwnd hwnd, const Rect* rect, bool erase);
bool InvalidateRgn(Hwnd hwnd, const Region& rgn, bool erase);
bool ValidateRect(Hwnd hwnd, const Rect* rect);
bool ValidateRgn(Hwnd hwnd, const Region& rgn);
bool GetUpdateRect(Hwnd hwnd, Rect* out); // true when there is something to paint
int GetUpdateRgn(Hwnd hwnd, Region* out); // REGION_ERROR for a stale window

struct PaintStruct {
    bool erase = false; // the background still needs erasing
    Rect paint;         // bounds of `region`
    Region region;      // what was still invalid at BeginPaint; draw only here
};

// Takes the remaining update region into `ps` and validates the window.
bool BeginPaint(Hwnd hwnd, PaintStruct* ps);
// Tells the host to present what was painted.
bool EndPaint(Hwnd hwnd, const PaintStruct& ps);
// Sends WM_PAINT at once when the window has an update region.
bool UpdateWindow(Hwnd hwnd);

} // namespace vesk::win
