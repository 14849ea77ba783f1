// The state behind the view-window table, shared by its files.
#pragma once

#include "views/view_geometry.h"
#include "views/view_window.h"

#include "platform/win/types.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace vesk::objectmodel::detail {

struct ViewWindowState {
    // In the order made; the index finds them by name.
    using Windows = std::list<std::unique_ptr<ViewWindow>>;
    Windows windows;
    std::unordered_map<std::u16string, Windows::iterator> byName;
    win::Hwnd parent = 0;
    int cascaded = 0;
    WindowBox tileArea;
    bool tileOnScreen = true;
};

ViewWindowState& WindowState();

} // namespace vesk::objectmodel::detail
