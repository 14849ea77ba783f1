// An open engine on a headless host, with a net of three nodes and a link, and helpers for
// spaces drawn on engine windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../graph/build_support.h"
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "display/spaces/projection.h"
#include "display/spaces/spaces.h"
#include "graph/query/object_list.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/win/headless_host.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"
#include "store/engine_window.h"

namespace vesk::testing {

class SpaceTest : public BuildTest {
  protected:
    void SetUp() override {
        host_ = std::make_unique<win::HeadlessHost>();
        BuildTest::SetUp();
    }
    void TearDown() override {
        BuildTest::TearDown();
        if (IsEngineOpen()) FCloseVesk();
        host_.reset();
    }

    void* Node(double x, double y) { return FCreateNode(x, y, 0); }

    static std::vector<void*> Items(FObjectList* list) {
        std::vector<void*> out;
        for (ResultCell* c = FirstCell(list); c != nullptr; c = c->next)
            out.push_back(c->value);
        FDeleteList(list);
        return out;
    }

    // A space over the world box bound to a new window of that client size, drawn once.
    void* DrawnSpace(double xmin, double xmax, double ymin, double ymax, int width, int height,
                     int* number = nullptr) {
        const int n = FCreateWindow(0, FVeskWindow, 0, 0, height, width, 0);
        EXPECT_NE(n, 0);
        void* space = FCreateSpace(xmin, xmax, ymin, ymax, FWindowNumber, n, 0);
        EXPECT_NE(space, nullptr);
        FAssociateNetWithSpace(net_, space);
        FDisplayNet(nullptr, space, 0);
        if (number != nullptr) *number = n;
        return space;
    }

    static double Attribute(void* space, int code) {
        FEventParameter v{};
        EXPECT_EQ(FGetSpaceAttribute(space, code, &v), 1) << code;
        return v.kind == 1 ? v.integer : v.real;
    }

    // Records of a type in the store.
    static int CountOfType(int type) {
        int n = 0;
        Record* head = RecTypeHead(type);
        for (Record* r = RecFirstOfType(type); r != nullptr && r != head;
             r = RecNextOfType(type, r))
            ++n;
        return n;
    }

    static win::LResult HostProcedure(win::Hwnd h, std::uint32_t m, win::WParam w, win::LParam l) {
        return win::DefWindowProc(h, m, w, l);
    }
    // A window of the host's own class, not an engine window.
    static win::Hwnd HostWindow(int width, int height) {
        win::WndClass cls;
        cls.proc = &HostProcedure;
        cls.name = u"TestHost";
        win::RegisterClass(cls);
        win::Rect outer{0, 0, width, height};
        win::AdjustWindowRectEx(&outer, win::WS_OVERLAPPEDWINDOW, false, 0);
        return win::CreateWindowEx(0, u"TestHost", u"host", win::WS_OVERLAPPEDWINDOW, 10, 20,
                                   outer.Width(), outer.Height(), 0);
    }

    // A pixel of the space's backing as 0x00RRGGBB.
    static std::uint32_t BackingPixel(void* space, int x, int y) {
        const Backing* b = GetWindowBacking(SpaceWindowRecord(R(space)));
        if (b == nullptr) return 0xFF000000;
        const gdi::HDC dc = gdi::CreateCompatibleDC(gdi::GetScreenDC());
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, b->bitmap);
        const gdi::COLORREF c = gdi::GetPixel(dc, x, y);
        gdi::SelectObject(dc, old);
        gdi::DeleteDC(dc);
        return static_cast<std::uint32_t>(gdi::GetRValue(c) << 16 | gdi::GetGValue(c) << 8 |
                                          gdi::GetBValue(c));
    }

    std::unique_ptr<win::HeadlessHost> host_;
};

} // namespace vesk::testing
