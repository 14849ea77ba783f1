// Windows: creation and destruction, procedures and subclassing, parents,
// geometry, show state, titles, activation, focus, capture, cursors and
// scroll-bar state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace vesk::win {

// lParam of WM_CREATE points at this.
struct CreateStruct {
    void* createParams = nullptr;
    std::intptr_t menuOrId = 0;
    Hwnd parent = 0;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    std::uint32_t style = 0;
    const char16_t* name = nullptr;
    const char16_t* className = nullptr;
    std::uint32_t exStyle = 0;
};

// x, y are relative to the parent's client area (the screen without parent);
// w, h are the outer size. CW_USEDEFAULT is accepted for both pairs. For a
// WS_CHILD window `menuOrId` is its child id. Returns 0 on failure.
Hwnd CreateWindowEx(std::uint32_t exStyle, std::u16string_view className, std::u16string_view title,
                    std::uint32_t style, int x, int y, int w, int h, Hwnd parent,
                    std::intptr_t menuOrId = 0, void* param = nullptr);
// Sends WM_DESTROY to the window and then its children, ends its timers,
// capture and focus; the id is refused from then on.
bool DestroyWindow(Hwnd hwnd);
bool IsWindow(Hwnd hwnd);

// Procedures. SetWindowProc returns the previous one (nullptr on failure).
WndProc GetWindowProc(Hwnd hwnd);
WndProc SetWindowProc(Hwnd hwnd, WndProc proc);
LResult CallWindowProc(WndProc proc, Hwnd hwnd, std::uint32_t msg, WParam w, LParam l);
LResult DefWindowProc(Hwnd hwnd, std::uint32_t msg, WParam w, LParam l);

// GWL_STYLE, GWL_EXSTYLE, GWL_ID, GWL_USERDATA, GWL_HWNDPARENT and GWL_WNDPROC
// (the procedure as an integer). Set returns the previous value; both give 0
// for a stale window or unknown index.
std::intptr_t GetWindowLongPtr(Hwnd hwnd, int index);
std::intptr_t SetWindowLongPtr(Hwnd hwnd, int index, std::intptr_t value);

// Parents.
Hwnd GetParent(Hwnd hwnd);
// Returns the old parent; 0 also when it had none, or on failure (stale ids,
// or a parent inside the window's own tree).
Hwnd SetParent(Hwnd hwnd, Hwnd parent);
bool IsChild(Hwnd parent, Hwnd hwnd); // any depth
// The deepest visible child whose rectangle holds the client point, or hwnd.
Hwnd ChildWindowFromPoint(Hwnd hwnd, Point client);

// Geometry.
bool GetClientRect(Hwnd hwnd, Rect* out);
bool GetWindowRect(Hwnd hwnd, Rect* out); // outer rectangle, screen coordinates
bool ClientToScreen(Hwnd hwnd, Point* p);
bool ScreenToClient(Hwnd hwnd, Point* p);
// Maps points from one client area to another; 0 is the screen.
int MapWindowPoints(Hwnd from, Hwnd to, Point* points, int count);
// The outer rectangle needed for a client rectangle under a style.
bool AdjustWindowRectEx(Rect* r, std::uint32_t style, bool menu, std::uint32_t exStyle);
bool MoveWindow(Hwnd hwnd, int x, int y, int w, int h, bool repaint);
bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int w, int h, std::uint32_t flags);

// Show state and placement.
bool ShowWindow(Hwnd hwnd, int cmd); // returns whether it was visible before
bool IsWindowVisible(Hwnd hwnd);     // it and all its parents
bool IsIconic(Hwnd hwnd);
bool IsZoomed(Hwnd hwnd);
bool IsTopMost(Hwnd hwnd);

struct WindowPlacement {
    std::uint32_t flags = 0;
    int showCmd = 0; // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
    Point minPosition{-1, -1};
    Point maxPosition{-1, -1};
    Rect normalPosition; // parent-client or screen coordinates, like CreateWindowEx
};
bool GetWindowPlacement(Hwnd hwnd, WindowPlacement* out);
bool SetWindowPlacement(Hwnd hwnd, const WindowPlacement& wp);

// Titles.
bool SetWindowText(Hwnd hwnd, std::u16string_view text);
std::u16string GetWindowText(Hwnd hwnd);

// Activation and focus.
Hwnd SetActiveWindow(Hwnd hwnd);
Hwnd GetActiveWindow();
bool SetForegroundWindow(Hwnd hwnd);
Hwnd SetFocus(Hwnd hwnd); // returns the previous focus window
Hwnd GetFocus();
bool EnableWindow(Hwnd hwnd, bool enable);
bool IsWindowEnabled(Hwnd hwnd);

// Capture.
Hwnd SetCapture(Hwnd hwnd); // returns the previous capture window
bool ReleaseCapture();
Hwnd GetCapture();

// Cursors are ids: IDC_* for system cursors, resource numbers otherwise.
int LoadCursor(int id);
int SetCursor(int cursorId); // returns the previous cursor id
int GetCursor();
bool GetCursorPos(Point* out); // screen coordinates of the last injected pointer

// Scroll-bar state; the host is told when a redraw is asked for.
struct ScrollInfo {
    std::uint32_t mask = 0; // SIF_* bits
    int min = 0;
    int max = 0;
    std::uint32_t page = 0;
    int pos = 0;
    int trackPos = 0;
};
bool SetScrollRange(Hwnd hwnd, int bar, int min, int max, bool redraw);
bool GetScrollRange(Hwnd hwnd, int bar, int* min, int* max);
int SetScrollPos(Hwnd hwnd, int bar, int pos, bool redraw); // previous pos
int GetScrollPos(Hwnd hwnd, int bar);
int SetScrollInfo(Hwnd hwnd, int bar, const ScrollInfo& info, bool redraw); // new pos
bool GetScrollInfo(Hwnd hwnd, int bar, ScrollInfo* info);
bool ShowScrollBar(Hwnd hwnd, int bar, bool show);

} // namespace vesk::win
