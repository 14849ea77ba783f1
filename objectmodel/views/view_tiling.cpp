/*
 * Arranges the view windows and keeps the area they are arranged in. The area is either a stored
 * rectangle or, while tileOnScreen is set, worked out afresh from the screen and the main window.
 * TileViewWindows collects the windows that can be moved, lets a live host parent replace the
 * area, and pairs the boxes with the windows by index.
 */
#include "views/view_hooks.h"
#include "views/view_window_state.h"
#include "views/view_windows.h"

#include "session/context_store.h"

#include "platform/win/styles.h"
#include "vesk/vesk.h"

namespace vesk::objectmodel {

using detail::WindowState;

void SetTileArea(int x, int y, int width, int height) {
    WindowState().tileArea = {x, y, width, height};
    WindowState().tileOnScreen = false;
}

void SetTileAreaFromCurrentView() {
    const std::u16string name = ContextStore::GetInstance().GetValue(u"CVG_ViewName");
    if (ViewWindow* window = FindViewWindow(name)) {
        const WindowBox box = window->GetRect();
        SetTileArea(box.x, box.y, box.width, box.height);
    }
}

// The stored rectangle stays but is ignored until SetTileArea clears the flag.
void UnsetTileArea() {
    WindowState().tileOnScreen = true;
}

WindowBox GetTileArea() {
    if (!WindowState().tileOnScreen) return WindowState().tileArea;
    int width = 0;
    int height = 0;
    FGetScreenSize(&width, &height);
    std::optional<win::Rect> main;
    const ViewHooks& hooks = GetViewHooks();
    // With no main window, main stays empty and DefaultTileArea falls back to the screen above the
    // task bar.
    if (const win::Hwnd hwnd = hooks.mainWindow ? hooks.mainWindow() : 0) {
        win::WindowPlacement placement;
        if (win::GetWindowPlacement(hwnd, &placement)) main = placement.normalPosition;
    }
    return DefaultTileArea(width, height, main);
}

void TileViewWindows(TileMode mode) {
    const win::Hwnd parent = WindowState().parent;
    std::vector<win::Hwnd> arranged;
    for (ViewWindow* window : ViewWindowsInOrder()) {
        const win::Hwnd hwnd = window->GetHwnd();
        // A host may give one window as both parent and view; it must not be moved inside itself.
        if (hwnd != parent && win::IsWindow(hwnd) && !win::IsIconic(hwnd)) arranged.push_back(hwnd);
    }
    if (parent != 0 && win::IsWindow(parent)) {
        win::Rect client;
        win::GetClientRect(parent, &client);
        // This overwrites an area set earlier and stays in force after the call.
        SetTileArea(0, 0, client.Width(), client.Height());
    }
    if (arranged.empty()) return;
    const std::vector<WindowBox> boxes =
        TileBoxes(mode, static_cast<int>(arranged.size()), GetTileArea());
    for (std::size_t i = 0; i < arranged.size(); ++i) {
        const WindowBox& box = boxes[i];
        win::MoveWindow(arranged[i], box.x, box.y, box.width, box.height, true);
        // Each window is raised in turn, so the one made last ends on top.
        if (mode == TileMode::Cascade)
            win::SetWindowPos(arranged[i], win::HWND_TOP, 0, 0, 0, 0,
                              win::SWP_NOMOVE | win::SWP_NOSIZE);
    }
}

bool HasVisibleViewWindow() {
    for (ViewWindow* window : ViewWindowsInOrder())
        if (win::IsWindow(window->GetHwnd()) && !win::IsIconic(window->GetHwnd())) return true;
    return false;
}

} // namespace vesk::objectmodel
