// The engine's shared library and the libraries above it see one window layer: a window made
// here is a window the engine knows, and adopts.
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"
#include "vesk/vesk.h"

#include <gtest/gtest.h>

namespace {

using namespace vesk;

win::LResult HostProcedure(win::Hwnd hwnd, std::uint32_t message, win::WParam w, win::LParam l) {
    return win::DefWindowProc(hwnd, message, w, l);
}

TEST(SharedWindowLayer, TheShippedEngineAdoptsAWindowMadeAboveIt) {
    ASSERT_EQ(FOpenVesk(nullptr), VESK_VERSION);
    win::WndClass cls;
    cls.proc = &HostProcedure;
    cls.name = u"AboveTheEngine";
    win::RegisterClass(cls);
    const win::Hwnd host = win::CreateWindowEx(0, u"AboveTheEngine", u"host",
                                               win::WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0);
    ASSERT_NE(host, 0u);
    EXPECT_EQ(FCreateWindow(4, FExternalWindow, host, 0), 4);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FGetWindowHandle(4), host);
    FDeleteWindow(4);
    EXPECT_TRUE(win::IsWindow(host));
    win::DestroyWindow(host);
    FCloseVesk();
}

} // namespace
