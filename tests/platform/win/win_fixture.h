// A headless host, a registered test class and a log of what procedures saw.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/headless_host.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"

namespace vesk::win::testing {

struct Seen {
    Hwnd hwnd;
    std::uint32_t msg;
    WParam w;
    LParam l;
    std::uint32_t time;
    friend bool operator==(const Seen& a, const Seen& b) {
        return a.hwnd == b.hwnd && a.msg == b.msg && a.w == b.w && a.l == b.l;
    }
};

inline std::vector<Seen>& Log() {
    static std::vector<Seen> log;
    return log;
}

// Logs the messages tests look at, then does the default.
inline LResult LoggingProc(Hwnd h, std::uint32_t m, WParam w, LParam l) {
    switch (m) {
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_SETCURSOR:
    case WM_NCACTIVATE:
    case WM_ACTIVATE:
    case WM_SHOWWINDOW:
        break;
    default:
        Log().push_back({h, m, w, l, GetMessageTime()});
    }
    return DefWindowProc(h, m, w, l);
}

// Messages of one kind from the log.
inline std::vector<Seen> Only(std::uint32_t msg) {
    std::vector<Seen> out;
    for (const Seen& s : Log())
        if (s.msg == msg) out.push_back(s);
    return out;
}

class WinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log().clear();
        WndClass cls;
        cls.name = u"TestClass";
        cls.style = CS_DBLCLKS;
        cls.proc = LoggingProc;
        cls.cursor = IDC_ARROW;
        ASSERT_NE(RegisterClass(cls), 0);
        cls.name = u"PlainClass";
        cls.style = 0;
        ASSERT_NE(RegisterClass(cls), 0);
    }

    // A visible top-level window whose client area is w x h at screen (x, y).
    Hwnd Make(int w = 200, int h = 100, std::uint32_t style = WS_POPUP, int x = 0, int y = 0,
              const char16_t* cls = u"TestClass") {
        Hwnd hwnd = CreateWindowEx(0, cls, u"", style | WS_VISIBLE, x, y, w, h, 0);
        EXPECT_NE(hwnd, 0u);
        return hwnd;
    }

    Hwnd MakeChild(Hwnd parent, int x, int y, int w, int h) {
        Hwnd hwnd =
            CreateWindowEx(0, u"TestClass", u"", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, 7);
        EXPECT_NE(hwnd, 0u);
        return hwnd;
    }

    // Pumps and forgets what the pump delivered.
    void Settle() {
        Pump();
        Log().clear();
    }

    HeadlessHost host;
};

} // namespace vesk::win::testing
