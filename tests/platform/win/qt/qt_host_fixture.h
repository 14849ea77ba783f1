// An open engine in a fresh folder, shown through the Qt host on the offscreen platform: a net
// of three nodes in a 300 x 200 window over the world (0, 150) x (0, 100), two pixels a unit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/win/input.h"
#include "platform/win/qt_host.h"
#include "platform/win/window.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

namespace vesk::testing {

// One application for the whole run, on the offscreen platform whatever the environment says.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "test_platform_win_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class QtHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        previous_ = std::filesystem::current_path();
        root_ = MakeTempDir("vesk_qt");
        std::filesystem::current_path(root_);
        host_ = std::make_unique<win::QtHost>();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        FSetCurrentNet(FCreateNet(FObjectName, u"main", 0));
        a_ = FCreateNode(30.0, 50.0, FSymbol, u"#79", 0);
        b_ = FCreateNode(110.0, 50.0, FSymbol, u"#79", 0);
        c_ = FCreateNode(70.0, 20.0, FSymbol, u"#79", 0);
        FCreateLink(FOriginNode, a_, FExtremityNode, b_, 0);
        window_ = FCreateWindow(0, FTitle, u"test", FVeskWindow, 10, 10, 200, 300, 0);
        space_ = FCreateSpace(0.0, 150.0, 0.0, 100.0, FWindowNumber, window_, 0);
        FAssociateNetWithSpace(FGetCurrentNet(), space_);
        FDisplayNet(nullptr, space_, 0);
        hwnd_ = FGetWindowHandle(window_);
        host_->Pump();
        QApplication::processEvents();
    }
    void TearDown() override {
        FCloseVesk();
        host_.reset();
        QApplication::processEvents();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }

    QWidget* Widget() const { return host_->WidgetOf(hwnd_); }
    QPoint Pixel(void* node) const {
        FEventParameter x{}, y{};
        FGetObjectAttribute(node, 1168, &x);
        FGetObjectAttribute(node, 1169, &y);
        int px = 0, py = 0;
        FConvertPointToPixel(space_, x.real, y.real, &px, &py);
        return {px, py};
    }
    static double X(void* node) {
        FEventParameter x{};
        FGetObjectAttribute(node, 1168, &x);
        return x.real;
    }
    // Lets the host's loop run: painting, the idle pump and timers.
    static void Settle(int ms = 0) {
        QApplication::processEvents();
        if (ms > 0) QTest::qWait(ms);
        QApplication::processEvents();
    }

    std::filesystem::path previous_, root_;
    std::unique_ptr<win::QtHost> host_;
    void *a_ = nullptr, *b_ = nullptr, *c_ = nullptr, *space_ = nullptr;
    int window_ = 0;
    win::Hwnd hwnd_ = 0;
};

} // namespace vesk::testing
