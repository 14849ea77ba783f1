// The process-wide table of view windows by view name: what limits the
// number of views, what tiling arranges, and the window class of the
// windows made here.
#pragma once

#include "views/view_geometry.h"
#include "views/view_window.h"

#include "platform/win/window.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vesk::objectmodel {

// The open-document command refuses a document while this many exist.
inline constexpr int kMaxViewWindows = 48;
inline constexpr std::u16string_view kViewWindowClass = u"CveWindowClassName";

// Run when the session registers its classes: forgets the host parent and
// registers the window class.
void RegisterViewWindowClass();
// Asks the host for a window and enters the view window under the view
// name; null when no window could be had or the name is taken.
ViewWindow* CreateViewWindow(std::u16string_view title, std::u16string_view viewName,
                             const std::optional<win::WindowPlacement>& placement);
ViewWindow* FindViewWindow(std::u16string_view viewName);
int ViewWindowCount();
// True when no further document may be opened.
inline bool ViewWindowLimitReached() {
    return ViewWindowCount() >= kMaxViewWindows;
}
// The view windows in the order they were made.
std::vector<ViewWindow*> ViewWindowsInOrder();
// Nothing happens for a name that is not in the table.
void CloseViewWindow(std::u16string_view viewName, bool fromApi);
void DestroyViewWindow(std::u16string_view viewName);
// Run when the session releases its modules.
void DestroyAllViewWindows();
// The host window that the last child view windows were made in; 0 when none.
win::Hwnd RememberedParentWindow();

void SetTileArea(int x, int y, int width, int height);
// The rectangle of the view named in the context; nothing when none.
void SetTileAreaFromCurrentView();
void UnsetTileArea();
WindowBox GetTileArea();
void TileViewWindows(TileMode mode);
inline void TileViewWindowsHorizontally() {
    TileViewWindows(TileMode::Horizontally);
}
inline void TileViewWindowsVertically() {
    TileViewWindows(TileMode::Vertically);
}
inline void CascadeViewWindows() {
    TileViewWindows(TileMode::Cascade);
}
// Tiling by the number commands and hosts give: 0 horizontally, 1 vertically, 2 cascade, 3 the
// tile area from the current view; false for any other number, which does nothing.
inline bool TileViewWindowsByNumber(int mode) {
    switch (mode) {
    case 0:
        TileViewWindowsHorizontally();
        return true;
    case 1:
        TileViewWindowsVertically();
        return true;
    case 2:
        CascadeViewWindows();
        return true;
    case 3:
        SetTileAreaFromCurrentView();
        return true;
    default:
        return false;
    }
}
// True when a view window is not minimised.
bool HasVisibleViewWindow();

} // namespace vesk::objectmodel
