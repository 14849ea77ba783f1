// Where a host places the workspace: the window that holds it. A host that
// has a main window tells the workspace once (as a container sites its
// controls); views tiled over the screen then keep clear of that window.
#pragma once

#include "platform/com/unknown.h"
#include "platform/win/types.h"

namespace vesk::cvo {

struct ICvHostSite : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvHostSite");

    // Any window of the host; 0 forgets it.
    virtual com::HResult SetHostWindow(win::Hwnd window) = 0;
    // The top-level window holding the one given; 0 when none was given or it is gone.
    virtual com::HResult GetMainWindow(win::Hwnd* out) = 0;
};

} // namespace vesk::cvo
