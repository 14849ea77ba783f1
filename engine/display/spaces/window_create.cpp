// Making the engine window of a reference number, or adopting a host window under it.
#include "display/devices/window_device.h"
#include "display/devices/window_table.h"
#include "display/spaces/projection.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "store/engine_window.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Gives a window number its window, either newly made in the VeskV6 window class or a host window
// taken over. CreateDeviceWindow looks up the number's entry, gets a handle from
// CreateEngineWindow or from adopt, and fills the entry with projection, area, position, client
// size and background. The handle goes to SetEngineWindowHandle once those values are in place. A
// failure on the way returns false before the entry is written.
int g_childId = 0;

bool ClientSize(win::Hwnd hwnd, int* width, int* height) {
    win::Rect r;
    if (!win::GetClientRect(hwnd, &r)) return false;
    *width = r.Width();
    *height = r.Height();
    return true;
}

win::Hwnd CreateEngineWindow(int x, int y, int width, int height, std::u16string_view title,
                             win::Hwnd parent) {
    std::uint32_t style = win::WS_OVERLAPPEDWINDOW;
    std::intptr_t id = 0;
    // The parent gets WS_CLIPCHILDREN, or its own painting would draw over the child.
    if (parent != 0) {
        win::SetWindowLongPtr(parent, win::GWL_STYLE,
                              win::GetWindowLongPtr(parent, win::GWL_STYLE) | win::WS_CLIPCHILDREN);
        style = win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPSIBLINGS | win::WS_BORDER;
        if (!title.empty()) style |= win::WS_CAPTION | win::WS_SYSMENU | win::WS_THICKFRAME;
        id = ++g_childId;
    }
    // Placed so that the client area has the size asked for.
    win::Rect outer{0, 0, width, height};
    // The frame grows the rectangle outwards, so left and top can go negative. With borders of 8
    // and a top of 31, a 300 by 200 client gives -8, -31, 308, 208, an outer size of 316 by 239.
    win::AdjustWindowRectEx(&outer, style, false, 0);
    const win::Hwnd hwnd = win::CreateWindowEx(0, u"VeskV6", title, style, x, y, outer.Width(),
                                               outer.Height(), parent, id);
    if (hwnd == 0) return 0;
    win::ShowWindow(hwnd, win::SW_SHOW);
    win::UpdateWindow(hwnd);
    return hwnd;
}

} // namespace

bool CreateDeviceWindow(const SpaceRect& projection, const SpaceRect& area, int x, int y, int width,
                        int height, std::u16string_view title, win::Hwnd adopt, int number,
                        int background, win::Hwnd parent) {
    WindowEntry* entry = FindWindowEntry(number);
    if (entry == nullptr) return false;
    // A live window is kept and the new arguments are ignored; an entry whose window has gone is
    // filled afresh.
    if (entry->hwnd != 0 && win::IsWindow(entry->hwnd)) return true;
    win::Hwnd hwnd = adopt;
    win::Point origin{x, y};
    if (adopt != 0) {
        origin = {};
        if (!win::ClientToScreen(adopt, &origin)) return false;
    } else {
        hwnd = CreateEngineWindow(x, y, width, height, title, parent);
        if (hwnd == 0) return false;
    }
    int clientWidth = 0, clientHeight = 0;
    ClientSize(hwnd, &clientWidth, &clientHeight);
    for (std::size_t i = 0; i < 4; ++i) {
        entry->worldBox[i] = projection[i];
        entry->displayArea[i] = area[i];
    }
    entry->x = origin.x;
    entry->y = origin.y;
    entry->clientOrigin = origin;
    entry->width = clientWidth;
    entry->height = clientHeight;
    entry->background = background;
    entry->adopted = adopt != 0;
    SetEngineWindowHandle(number, hwnd);
    // From this swap on, messages reach VeskWindowProc, so the entry and the handle are set first.
    // The procedure it replaces is kept under the number.
    if (adopt != 0) SetSavedWindowProc(number, win::SetWindowProc(adopt, &VeskWindowProc));
    return true;
}

} // namespace vesk
