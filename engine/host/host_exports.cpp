// The C host interface: the window layer's pump, input injection and client pixels, for
// programs that load the shared library and have no other way to reach them.
#include <algorithm>
#include <climits>
#include <new>
#include <optional>
#include <string_view>

#include "platform/win/clock.h"
#include "platform/win/framebuffer.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "store/call_frame.h"
#include "vesk/vesk_host.h"

namespace {

using namespace vesk;

// The host calls run window procedures and event procedures; nothing thrown may cross the C
// boundary.
template <class Body> int Guarded(std::u16string_view name, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        ReportFrameException(name, true);
    } catch (...) {
        ReportFrameException(name, false);
    }
    return 0;
}

} // namespace

extern "C" VESK_API int FHostPump(void) {
    return Guarded(u"FHostPump", [] { return win::Pump(); });
}

extern "C" VESK_API int FHostHasPendingWork(void) {
    return Guarded(u"FHostHasPendingWork", [] { return win::HasPendingWork() ? 1 : 0; });
}

extern "C" VESK_API int FHostNextTimerDelay(void) {
    try {
        const std::optional<std::uint64_t> due = win::NextTimerDueMs();
        if (!due) return -1;
        const std::uint64_t now = win::NowMs();
        return *due <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(*due - now, INT_MAX));
    } catch (...) {
        ReportFrameException(u"FHostNextTimerDelay", false);
        return -1;
    }
}

extern "C" VESK_API int FHostMouseMove(uint32_t window, int x, int y) {
    return Guarded(u"FHostMouseMove", [&] { return win::InjectMouseMove(window, x, y) ? 1 : 0; });
}

extern "C" VESK_API int FHostMouseButton(uint32_t window, int button, int down, int x, int y) {
    return Guarded(u"FHostMouseButton", [&] {
        if (button < F_HOST_BUTTON_LEFT || button > F_HOST_BUTTON_MIDDLE) return 0;
        const auto which = static_cast<win::MouseButton>(button);
        return win::InjectMouseButton(window, which, down != 0, x, y) ? 1 : 0;
    });
}

extern "C" VESK_API int FHostKey(uint32_t window, uint32_t virtualKey, int down) {
    return Guarded(u"FHostKey",
                   [&] { return win::InjectKey(window, virtualKey, down != 0) ? 1 : 0; });
}

extern "C" VESK_API int FHostChar(uint32_t window, FChar character) {
    return Guarded(u"FHostChar", [&] { return win::InjectChar(window, character) ? 1 : 0; });
}

extern "C" VESK_API int FHostResize(uint32_t window, int width, int height) {
    return Guarded(u"FHostResize",
                   [&] { return win::InjectResize(window, width, height) ? 1 : 0; });
}

extern "C" VESK_API int FHostFocus(uint32_t window, int gained) {
    return Guarded(u"FHostFocus", [&] { return win::InjectFocus(window, gained != 0) ? 1 : 0; });
}

extern "C" VESK_API int FHostClose(uint32_t window) {
    return Guarded(u"FHostClose", [&] { return win::InjectClose(window) ? 1 : 0; });
}

extern "C" VESK_API int FHostGetPicture(uint32_t window, FHostPicture* picture) {
    return Guarded(u"FHostGetPicture", [&] {
        if (picture == nullptr) return 0;
        *picture = {};
        // Read only, rows `stride` apart: a picture kept in the window's pixels stays there.
        const win::Framebuffer* fb = win::PeekWindowFramebuffer(window);
        if (fb == nullptr) return 0;
        *picture = {fb->pixels.data(), fb->width, fb->height, fb->stride};
        return 1;
    });
}
