// What a host (a widget toolkit or a test) supplies and is told: screen
// metrics, and notices about presentation, scroll bars and the cursor.
#pragma once

#include "platform/win/types.h"

namespace vesk::win {

struct ScreenMetrics {
    int widthPx = 1920;
    int heightPx = 1080;
    int widthMm = 508;
    int heightMm = 286;
    int border = 1;
    int frame = 4; // sizing frame, each side
    int dialogFrame = 3;
    int caption = 23;
    int vscrollWidth = 17;
    int hscrollHeight = 17;
    int doubleClickWidth = 4;
    int doubleClickHeight = 4;
    int iconSize = 32;
    int smallIconSize = 16;
    int cursorSize = 32;
};

void SetScreenMetrics(const ScreenMetrics& m);
const ScreenMetrics& GetScreenMetrics();
int GetSystemMetrics(int index); // SM_* values; 0 for unknown indexes

std::uint32_t GetDoubleClickTime();
void SetDoubleClickTime(std::uint32_t ms); // 0 restores the default of 500 ms

// Notices for the host; every method has a do-nothing default.
class HostSink {
  public:
    virtual ~HostSink() = default;
    // Part of a window's framebuffer was painted and should be shown.
    virtual void Present(Hwnd, const Rect& /*client*/) {}
    // Something was drawn straight into the window, outside a paint.
    virtual void DrawnOutsidePaint(Hwnd) {}
    virtual void ScrollBarsChanged(Hwnd, int /*bar*/) {}
    virtual void CursorChanged(int /*cursorId*/) {}
    // The window was shown or hidden, moved, resized or retitled.
    virtual void WindowChanged(Hwnd) {}
    // The window is about to leave the table; its id is still valid.
    virtual void WindowDestroyed(Hwnd) {}
    // The clipboard was closed after its contents changed.
    virtual void ClipboardChanged() {}
};

// Installs the sink (nullptr: none) and returns the previous one.
HostSink* SetHostSink(HostSink* sink);
HostSink* GetHostSink();

} // namespace vesk::win
