// Engine windows on the window device: created top-level or as a child of a host window, or
// adopted from the host, and recorded in the window table.
#include <string>

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "platform/win/host.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "store/engine_window.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr char16_t kClassName[] = u"VeskV6";

// Incremented before use, so child window ids start at 1 and keep rising for the life of the
// process.
int& ChildCounter() {
    static int counter = 0;
    return counter;
}

// Takes over a host window instead of making one. The entry gets its client size and the screen
// position of its client corner. A refusal leaves those fields and the host untouched.
bool Adopt(WindowEntry& entry, int number, win::Hwnd host) {
    // Only a live host window that is not an engine window already.
    if (host == 0 || !win::IsWindow(host) || GetEngineWindowNumber(host) >= 0 ||
        host == GetHiddenEngineWindow())
        return false;
    win::Rect client;
    win::GetClientRect(host, &client);
    win::Point origin{0, 0};
    win::ClientToScreen(host, &origin);
    entry.width = client.right - client.left;
    entry.height = client.bottom - client.top;
    entry.x = origin.x;
    entry.y = origin.y;
    entry.clientOrigin = origin;
    // The host's former window procedure is replaced here and saved under the window number;
    // without that it would be lost.
    SetSavedWindowProc(number, win::SetWindowProc(host, &VeskWindowProc));
    entry.adopted = true;
    SetEngineWindowHandle(number, host);
    return true;
}

win::Hwnd Create(const DeviceWindowRequest& r) {
    const double areaWidth = r.area[1] - r.area[0], areaHeight = r.area[3] - r.area[2];
    std::uint32_t style = win::WS_OVERLAPPEDWINDOW;
    std::intptr_t id = 0;
    if (r.parent != 0) {
        // Without WS_CLIPCHILDREN the host's own painting would run over the engine window inside
        // it.
        win::SetWindowLongPtr(r.parent, win::GWL_STYLE,
                              win::GetWindowLongPtr(r.parent, win::GWL_STYLE) |
                                  win::WS_CLIPCHILDREN);
        style = win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPSIBLINGS | win::WS_BORDER;
        if (!r.title.empty()) style |= win::WS_CAPTION | win::WS_SYSMENU | win::WS_THICKFRAME;
        // A scroll bar appears only where the requested area exceeds the window, and only for
        // child windows.
        if (r.width < areaWidth) style |= win::WS_HSCROLL;
        if (r.height < areaHeight) style |= win::WS_VSCROLL;
        id = ++ChildCounter();
    }
    // Made at its place and size at once: a default-size window would fill a large backing
    // only to resize it.
    win::Rect outer{0, 0, r.width, r.height};
    win::AdjustWindowRectEx(&outer, style, false, 0);
    // AdjustWindowRectEx does not allow for scroll bars, so their thickness is added here to keep
    // the requested client size.
    if ((style & win::WS_VSCROLL) != 0) outer.right += win::GetSystemMetrics(win::SM_CXVSCROLL);
    if ((style & win::WS_HSCROLL) != 0) outer.bottom += win::GetSystemMetrics(win::SM_CYHSCROLL);
    const win::Hwnd hwnd =
        win::CreateWindowEx(0, kClassName, r.title, style, r.x, r.y, outer.right - outer.left,
                            outer.bottom - outer.top, r.parent, id);
    if (hwnd == 0) return 0;
    // Scroll positions count units of 20 pixels.
    if ((style & win::WS_VSCROLL) != 0)
        win::SetScrollRange(hwnd, win::SB_VERT, 0,
                            static_cast<int>((areaHeight - r.height + 19.0) * 0.05), false);
    // An area 500 wide in a window 300 wide gives (200 + 17) * 0.05 = 10.85, so the range is 0 to
    // 10.
    if ((style & win::WS_HSCROLL) != 0)
        win::SetScrollRange(hwnd, win::SB_HORZ, 0,
                            static_cast<int>((areaWidth - r.width + 17.0) * 0.05), false);
    win::ShowWindow(hwnd, win::SW_SHOW);
    win::UpdateWindow(hwnd);
    return hwnd;
}

} // namespace

// The window's entry must already be in the table. If it has a handle, the call succeeds and
// ignores the new request.
bool WindowCreateDeviceWindow(const DeviceWindowRequest& r) {
    WindowEntry* entry = FindWindowEntry(r.number);
    if (entry == nullptr) return false;
    if (entry->hwnd != 0) return true;
    // These values are stored before the window exists, so they are in place when the first
    // messages arrive during creation. They also stay in the entry if creation fails.
    entry->background = r.background;
    for (int i = 0; i < 4; ++i) {
        entry->worldBox[i] = r.box[i];
        entry->displayArea[i] = r.area[i];
    }
    if (r.adopting) return Adopt(*entry, r.number, r.adopt);
    entry->x = r.x;
    entry->y = r.y;
    entry->width = r.width;
    entry->height = r.height;
    entry->adopted = false;
    const win::Hwnd hwnd = Create(r);
    if (hwnd == 0) return false;
    // The handle is recorded only after Create succeeds, so messages sent while the window is
    // created and shown arrive before this call.
    SetEngineWindowHandle(r.number, hwnd);
    win::Rect client;
    // The system may give a size other than the requested one, so the real client size replaces
    // it. If the query fails, the requested size stays.
    if (win::GetClientRect(hwnd, &client)) {
        entry->width = client.right - client.left;
        entry->height = client.bottom - client.top;
    }
    return true;
}

} // namespace vesk
