// An open engine on a headless host with one space bound to window 5 (200 x 100 pixels,
// background blue) through a window-number record whose projection puts world (0, 0) at pixel
// (20, 80) with 10 pixels per unit, y up. The space's slot colour is white (9). Items are
// built in a symbol of the fixture's own.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/devices/device_dispatch.h"
#include "display/devices/transform_slots.h"
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_state.h"
#include "display/devices/window/window_table.h"
#include "graph/drawings/symbol_items.h"
#include "graph/symbol_shapes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/recording.h"
#include "platform/gdi/text.h"
#include "platform/win/framebuffer.h"
#include "platform/win/headless_host.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/engine_window.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk::testing {

inline constexpr int kWindow = 5;
inline constexpr int kWidth = 200;
inline constexpr int kHeight = 100;
inline constexpr int kSlot = 1;
// Palette colours of the fixture.
inline constexpr int kRed = 1, kBlue = 3, kWhite = 9;

class WindowDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_ = std::make_unique<win::HeadlessHost>();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        // The primitives are checked from a plain block, not from the engine defaults.
        SetGraphicState(GraphicAttributes{}, nullptr);
        space_ = RecCreateESPACE();
        RecSetDouble(space_, A_ESPACE_ZOOMP, 1.0);
        RecSetDouble(space_, A_ESPACE_ZOOML, 1.0);
        RecSetInt(space_, A_ESPACE_NUMTRANS, kSlot);
        SetTransformBackground(kSlot, kWhite);
        hwnd_ = win::CreateWindowEx(0, u"VeskV6", u"", 0, 0, 0, kWidth, kHeight, 0);
        ASSERT_NE(hwnd_, 0u);
        SetEngineWindowHandle(kWindow, hwnd_);
        WindowEntry& w = *FindWindowEntry(kWindow);
        w.width = kWidth;
        w.height = kHeight;
        w.background = kBlue;
        numfen_ = RecCreateNUMFEN(space_);
        RecSetInt(numfen_, A_NUMFEN_NUM, kWindow);
        SetProjection(10, 20, -10, 80);
        symbol_ = RecCreateFIGURINE();
    }

    void TearDown() override {
        StopRecording();
        if (IsEngineOpen()) FCloseVesk();
        EXPECT_EQ(CountBackingsInUse(), 0);
        EXPECT_FALSE(win::IsWindow(hwnd_));
        gdi::ReleaseFontResources();
        host_.reset();
    }

    void SetProjection(double a, double b, double c, double d) {
        RecSetDouble(numfen_, A_NUMFEN_A, a);
        RecSetDouble(numfen_, A_NUMFEN_B, b);
        RecSetDouble(numfen_, A_NUMFEN_C, c);
        RecSetDouble(numfen_, A_NUMFEN_D, d);
    }

    // Drawing that would reach the backing is recorded instead, from a drawing of the space
    // begun.
    void RecordDrawing() {
        recording_ = gdi::CreateRecordingDC();
        SetWindowDeviceTestContext(recording_);
        BeginDeviceDrawing(space_);
        ClearCalls();
    }
    BackingEntry& Refresh() { return *FindBackingEntry(RecGetInt(numfen_, A_NUMFEN_SSWIN)); }
    void StopRecording() {
        SetWindowDeviceTestContext(0);
        if (recording_ != 0) gdi::DeleteDC(recording_);
        recording_ = 0;
    }
    std::vector<std::string> Calls() const { return gdi::RecordedCalls(recording_); }
    void ClearCalls() { gdi::ClearRecording(recording_); }

    // The n-th drawable item of the fixture's symbol, from 1.
    Record* Item(int n) { return FindDrawableItem(symbol_, n); }
    Record* Shape(int code, std::initializer_list<Point> points) {
        ItemPlace place{symbol_, nullptr, nullptr};
        Record* shape = AddShapeItem(place, code);
        for (const Point& p : points)
            AppendShapePoint(shape, p.x, p.y);
        return LastItem();
    }
    Record* LastItem() {
        Record* last = nullptr;
        for (int n = 1; Item(n) != nullptr; ++n)
            last = Item(n);
        return last;
    }
    Record* Circle(double x, double y, double r) {
        ItemPlace place{symbol_, nullptr, nullptr};
        AddCircleItem(place, x, y, r);
        return LastItem();
    }
    Record* Text(double x, double y, const char16_t* text) {
        ItemPlace place{symbol_, nullptr, nullptr};
        AddTextItem(place, x, y, text);
        return LastItem();
    }

    // The backing's pixel (backing coordinates) as 0x00RRGGBB.
    std::uint32_t BackingPixel(int x, int y) {
        const Backing* b = GetWindowBacking(numfen_);
        const gdi::HDC dc = gdi::CreateCompatibleDC(gdi::GetScreenDC());
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, b->bitmap);
        const gdi::COLORREF c = gdi::GetPixel(dc, x, y);
        gdi::SelectObject(dc, old);
        gdi::DeleteDC(dc);
        return Rgb(c);
    }
    // The window's client pixel as 0x00RRGGBB.
    std::uint32_t WindowPixel(int x, int y) {
        win::Framebuffer* fb = win::GetWindowFramebuffer(hwnd_);
        return fb->Row(y)[x] & 0xFFFFFF;
    }
    static std::uint32_t Rgb(gdi::COLORREF c) {
        return static_cast<std::uint32_t>(gdi::GetRValue(c) << 16 | gdi::GetGValue(c) << 8 |
                                          gdi::GetBValue(c));
    }

    std::unique_ptr<win::HeadlessHost> host_;
    Record* space_ = nullptr;
    Record* numfen_ = nullptr;
    Record* symbol_ = nullptr;
    win::Hwnd hwnd_ = 0;
    gdi::HDC recording_ = 0;
};

inline constexpr std::uint32_t kRgbWhite = 0xFFFFFF, kRgbBlue = 0x0000FF, kRgbRed = 0xFF0000;

} // namespace vesk::testing
