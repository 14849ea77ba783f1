// Where a window pixel falls: the space whose backing holds it, the same pixel in another
// space's window, and the screen and window colours the exports read.
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "graph/graphic_status_chain.h"
#include "platform/gdi/dc.h"
#include "platform/win/window.h"
#include "store/engine_window.h"
#include "store/store.h"

namespace vesk {

// Walks the window's backings in list order and returns the record of the first that fits, or null
// for an unlisted window or a miss.
Record* FindWindowRecordAtPoint(win::Hwnd hwnd, int x, int y) {
    const WindowEntry* w = FindWindowEntry(GetEngineWindowNumber(hwnd));
    if (w == nullptr) return nullptr;
    for (int index : w->backings) {
        const BackingEntry* b = FindBackingEntry(index);
        if (b == nullptr) continue;
        const Backing& k = b->backing;
        const bool first = x == -1 && y == -1;
        // Both edges count: a backing at x 10 with width 100 takes 10 to 110. Where two backings
        // touch, the earlier in the list wins.
        if (first || (x >= k.x && x <= k.x + k.width && y >= k.y && y <= k.y + k.height))
            return static_cast<Record*>(const_cast<void*>(b->numfen));
    }
    return nullptr;
}

Record* FindSpaceAtWindowPoint(win::Hwnd hwnd, int x, int y, int* number) {
    const int n = GetEngineWindowNumber(hwnd);
    // The number is written before the search, so the caller gets it even when no space is found.
    if (number != nullptr) *number = n;
    Record* numfen = n >= 0 ? FindWindowRecordAtPoint(hwnd, x, y) : nullptr;
    return numfen != nullptr ? RecGetOwner(R_ESPACE_NUMFEN, numfen) : nullptr;
}

void MapWindowPointBetweenSpaces(Record* from, Record* to, int* x, int* y) {
    const Record* a = from != nullptr ? FirstMemberOrNull(R_ESPACE_NUMFEN, from) : nullptr;
    const Record* b = to != nullptr ? FirstMemberOrNull(R_ESPACE_NUMFEN, to) : nullptr;
    // All checks come before the first write, so the coordinates change together or not at all.
    if (a == nullptr || b == nullptr || x == nullptr || y == nullptr) return;
    const win::Hwnd ha = GetEngineWindowHandle(RecGetInt(a, A_NUMFEN_NUM));
    const win::Hwnd hb = GetEngineWindowHandle(RecGetInt(b, A_NUMFEN_NUM));
    if (ha == 0 || hb == 0) return;
    win::Point p{*x, *y};
    // With client origins at (100, 50) and (300, 80) on the screen, the point (10, 10) becomes
    // (-190, -20).
    win::MapWindowPoints(ha, hb, &p, 1);
    *x = p.x;
    *y = p.y;
}

void GetDeviceScreenSize(int* width, int* height) {
    const gdi::HDC screen = gdi::GetScreenDC();
    if (width != nullptr) *width = gdi::GetDeviceCaps(screen, gdi::HORZRES);
    if (height != nullptr) *height = gdi::GetDeviceCaps(screen, gdi::VERTRES);
}

int GetWindowBackgroundColor(int number) {
    const WindowEntry* w = FindWindowEntry(number);
    // An unlisted window gives 0, which the caller cannot tell from a stored background of 0.
    return w != nullptr ? w->background : 0;
}

} // namespace vesk
