/*
 * Owns the view windows and finds them by name. A list holds them in the order made, and an index
 * maps each name to its list position, so both must change together. CreateViewWindow takes the
 * host's own view window if there is one, else makes a window inside the host's parent, else a
 * top-level one, and enters the result in the table. Closing ends a view's engine side and keeps
 * the entry; destroying removes the entry and the object.
 */
#include "views/view_windows.h"

#include "views/view_hooks.h"
#include "views/view_window_state.h"

#include "platform/win/styles.h"
#include "platform/win/window_class.h"

#include <iterator>
#include <string>

namespace vesk::objectmodel {
namespace detail {

ViewWindowState& WindowState() {
    static ViewWindowState state;
    return state;
}

} // namespace detail

namespace {

using detail::WindowState;

constexpr int kIconResource = 202;
// Where a top-level view window goes without a saved placement.
constexpr WindowBox kOwnWindowBox{0, 200, 594, 420};

// A class that is already registered counts as success, so this can run before each window is
// made.
bool RegisterClassOnce() {
    win::WndClass existing;
    if (win::GetClassInfo(kViewWindowClass, &existing)) return true;
    win::WndClass cls;
    cls.style = win::CS_VREDRAW | win::CS_HREDRAW | win::CS_DBLCLKS | win::CS_BYTEALIGNWINDOW;
    cls.proc = &win::DefWindowProc;
    cls.icon = kIconResource;
    cls.cursor = win::LoadCursor(win::IDC_ARROW);
    cls.name = std::u16string(kViewWindowClass);
    return win::RegisterClass(cls) != 0;
}

void Move(win::Hwnd hwnd, const WindowBox& box) {
    win::MoveWindow(hwnd, box.x, box.y, box.width, box.height, true);
}

// A window made here inside the host's parent window, cascaded.
win::Hwnd CreateChildWindow(std::u16string_view title, win::Hwnd parent,
                            const std::optional<win::WindowPlacement>& placement) {
    const win::Hwnd hwnd = win::CreateWindowEx(
        0, kViewWindowClass, title, win::WS_CLIPSIBLINGS | win::WS_OVERLAPPEDWINDOW,
        win::CW_USEDEFAULT, win::CW_USEDEFAULT, win::CW_USEDEFAULT, win::CW_USEDEFAULT, parent);
    if (hwnd == 0) return 0;
    if (placement) {
        win::SetWindowPlacement(hwnd, *placement);
    } else {
        win::WindowPlacement parentPlacement;
        win::GetWindowPlacement(parent, &parentPlacement);
        // Only windows without a saved placement use up a cascade step; the first gets k = 0, the
        // next k = 1.
        Move(hwnd, CascadeChildBox(parentPlacement.normalPosition, WindowState().cascaded));
        ++WindowState().cascaded;
    }
    win::SetWindowPos(hwnd, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
    win::ShowWindow(hwnd, win::SW_SHOW);
    // The style lacks WS_CHILD, so the handle passed at creation makes the parent only the owner;
    // SetParent puts the window inside it.
    win::SetParent(hwnd, parent);
    return hwnd;
}

win::Hwnd CreateOwnWindow(std::u16string_view title,
                          const std::optional<win::WindowPlacement>& placement) {
    const win::Hwnd hwnd = win::CreateWindowEx(0, kViewWindowClass, title, win::WS_OVERLAPPEDWINDOW,
                                               win::CW_USEDEFAULT, win::CW_USEDEFAULT,
                                               win::CW_USEDEFAULT, win::CW_USEDEFAULT, 0);
    if (hwnd == 0) return 0;
    win::EnableWindow(hwnd, true);
    if (placement)
        win::SetWindowPlacement(hwnd, *placement);
    else
        Move(hwnd, kOwnWindowBox);
    win::ShowWindow(hwnd, win::SW_SHOW);
    return hwnd;
}

} // namespace

void RegisterViewWindowClass() {
    // Tiling then uses the stored or screen area until a new view brings a parent again.
    WindowState().parent = 0;
    RegisterClassOnce();
}

ViewWindow* CreateViewWindow(std::u16string_view title, std::u16string_view viewName,
                             const std::optional<win::WindowPlacement>& placement) {
    detail::ViewWindowState& state = WindowState();
    const std::u16string name(viewName);
    // Tested before the hooks run, so the host is not asked for a window that could not be
    // entered.
    if (state.byName.contains(name)) return nullptr;
    const ViewHooks& hooks = GetViewHooks();
    // The parent is asked for even when the host supplies the view window itself, since tiling
    // needs to know it.
    const win::Hwnd parent = hooks.getParentViewHandle ? hooks.getParentViewHandle(title, name) : 0;
    const win::Hwnd hostView = hooks.getViewHandle ? hooks.getViewHandle(title, name) : 0;

    win::Hwnd hwnd = 0;
    bool owns = true;
    if (hostView != 0) {
        // A dead handle from the host fails the call; no other kind of window is tried in its
        // place.
        if (!win::IsWindow(hostView)) return nullptr;
        hwnd = hostView;
        // Keeps the ViewWindow destructor from destroying a window that belongs to the host.
        owns = false;
        if (placement) win::SetWindowPlacement(hwnd, *placement);
        if (parent != 0) state.parent = parent;
    } else if (parent != 0) {
        if (!win::IsWindow(parent) || !RegisterClassOnce()) return nullptr;
        hwnd = CreateChildWindow(title, parent, placement);
        // Remembered only once a child exists, so a failed creation leaves the earlier parent in
        // force.
        if (hwnd != 0) state.parent = parent;
    } else if (RegisterClassOnce()) {
        hwnd = CreateOwnWindow(title, placement);
    }
    if (hwnd == 0) return nullptr;

    state.windows.push_back(std::make_unique<ViewWindow>(name, hwnd, owns));
    ViewWindow* entered = state.windows.back().get();
    // List iterators survive insertions and the removal of other entries, which is why the index
    // can store them.
    state.byName.emplace(name, std::prev(state.windows.end()));
    if (hooks.beginWaitCursor) hooks.beginWaitCursor();
    return entered;
}

ViewWindow* FindViewWindow(std::u16string_view viewName) {
    const auto& byName = WindowState().byName;
    const auto found = byName.find(std::u16string(viewName));
    return found != byName.end() ? found->second->get() : nullptr;
}

int ViewWindowCount() {
    return static_cast<int>(WindowState().windows.size());
}

// A copy of the pointers, so the table may change while a caller loops; a pointer is good only
// until its window is destroyed.
std::vector<ViewWindow*> ViewWindowsInOrder() {
    std::vector<ViewWindow*> out;
    for (const auto& window : WindowState().windows)
        out.push_back(window.get());
    return out;
}

// The entry stays in the table and still counts toward the limit until DestroyViewWindow removes
// it.
void CloseViewWindow(std::u16string_view viewName, bool fromApi) {
    if (ViewWindow* window = FindViewWindow(viewName)) window->Close(fromApi);
}

void DestroyViewWindow(std::u16string_view viewName) {
    detail::ViewWindowState& state = WindowState();
    const auto found = state.byName.find(std::u16string(viewName));
    if (found == state.byName.end()) return;
    // Out of the table first: destroying the window may call back into it.
    std::unique_ptr<ViewWindow> gone = std::move(*found->second);
    // The list entry goes first because its position is read from the index entry. The window
    // itself is destroyed when gone leaves scope, after both are erased.
    state.windows.erase(found->second);
    state.byName.erase(found);
}

// Closes each view first, so that hosts are told and spaces ended, then destroys what is left in
// the table.
void DestroyAllViewWindows() {
    detail::ViewWindowState& state = WindowState();
    // By name: a host told of a close may destroy view windows itself.
    std::vector<std::u16string> names;
    for (const auto& window : state.windows)
        names.push_back(window->Name());
    // A name whose window a handler has already destroyed is no longer found, and its close does
    // nothing.
    for (const std::u16string& name : names)
        CloseViewWindow(name, false);
    // The objects move to a local list and the table is emptied before they are destroyed, so a
    // callback during destruction finds no half-removed entry. The index is cleared too, as its
    // iterators now point into the local list.
    detail::ViewWindowState::Windows gone = std::move(state.windows);
    state.windows.clear();
    state.byName.clear();
    gone.clear();
    state.parent = 0;
}

win::Hwnd RememberedParentWindow() {
    return WindowState().parent;
}

} // namespace vesk::objectmodel
