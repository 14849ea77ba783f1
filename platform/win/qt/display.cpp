#include <cstdlib>
#include <string>

#include <xcb/xcb.h>

#include "platform/win/qt_host.h"

namespace vesk::win {

// Qt ends the process when its platform cannot start, so the display is tried first.
bool DisplayAvailable(std::string* why) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0' && std::string(platform) != "xcb") return true;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        if (why) *why = "no display: DISPLAY is not set";
        return false;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    if (!ok && why) *why = std::string("no display: cannot connect to ") + display;
    return ok;
}

} // namespace vesk::win
