/*
 * Checks that the widget shows what the engine has drawn, and that size, position and visibility
 * carry over between window and widget. Typically a test acts on one side, lets Settle run the
 * event loop, then uses Differences to compare the widget's grabbed picture with the window's
 * framebuffer, where 0 means equal. The last test hands the engine a window made by the host
 * inside another widget and works with it through a second space.
 */
#include <QImage>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/win/framebuffer.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "qt_host_fixture.h"

namespace vesk::testing {
namespace {

// Pixels where the widget's painted picture and the window's framebuffer differ.
int Differences(QWidget* widget, win::Hwnd hwnd) {
    // RGB32 gives one 32-bit word a pixel, which the cast of the scan lines below depends on.
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const win::Framebuffer* fb = win::GetWindowFramebuffer(hwnd);
    // A missing framebuffer or another size gives -1, so a test expecting 0 fails before any pixel
    // is read.
    if (fb == nullptr || shown.width() != fb->width || shown.height() != fb->height) return -1;
    int differ = 0;
    for (int y = 0; y < fb->height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        // The stride is in bytes, so a quarter of it is the step between rows in pixels: 1200
        // bytes put row 2 at index 600. The top byte is not part of the colour and is masked off.
        for (int x = 0; x < fb->width; ++x)
            differ += (row[x] & 0xFFFFFF) != (fb->pixels[y * (fb->stride / 4) + x] & 0xFFFFFF);
    }
    return differ;
}

TEST_F(QtHostTest, TheShownWindowIsAWidgetPaintingItsFramebuffer) {
    QWidget* w = Widget();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("test"));
    win::Rect client;
    win::GetClientRect(hwnd_, &client);
    EXPECT_EQ(w->size(), QSize(client.Width(), client.Height()));
    EXPECT_EQ(Differences(w, hwnd_), 0);
}

TEST_F(QtHostTest, ARedrawOfPartOfTheWindowReachesTheWidget) {
    const QImage before = Widget()->grab().toImage();
    // The selection marks are drawn around the node alone.
    FSelectObject(c_, space_);
    FDisplayNet(nullptr, space_, 0);
    Settle();
    // Differences alone would also be 0 if neither side had changed, so the picture must differ
    // from the earlier one.
    EXPECT_NE(Widget()->grab().toImage(), before);
    EXPECT_EQ(Differences(Widget(), hwnd_), 0);
}

TEST_F(QtHostTest, ResizingTheWidgetResizesTheWindowAndItIsRedrawn) {
    Widget()->resize(360, 240);
    Settle();
    win::Rect client;
    win::GetClientRect(hwnd_, &client);
    EXPECT_EQ(client.Width(), 360);
    EXPECT_EQ(client.Height(), 240);
    EXPECT_EQ(Differences(Widget(), hwnd_), 0);
}

TEST_F(QtHostTest, TheWindowMovedOrHiddenByTheEngineMovesOrHidesTheWidget) {
    win::Rect outer;
    win::GetWindowRect(hwnd_, &outer);
    // The flags make the zeros for order and size ignored. No Settle follows, so the widget must
    // have moved by the time it is checked.
    win::SetWindowPos(hwnd_, 0, outer.left + 30, outer.top + 20, 0, 0,
                      win::SWP_NOSIZE | win::SWP_NOZORDER);
    win::Point origin{0, 0};
    win::ClientToScreen(hwnd_, &origin);
    EXPECT_EQ(Widget()->pos(), QPoint(origin.x, origin.y));
    win::ShowWindow(hwnd_, win::SW_HIDE);
    EXPECT_FALSE(Widget()->isVisible());
}

} // namespace
} // namespace vesk::testing

namespace vesk::testing {
namespace {

// The engine draws straight into the window between paints (selection marks, rubber bands).
TEST_F(QtHostTest, DrawingIntoTheWindowOutsideAPaintReachesTheWidget) {
    const gdi::HDC dc = gdi::GetDC(hwnd_);
    ASSERT_NE(dc, 0u);
    const gdi::HBRUSH red = gdi::CreateSolidBrush(gdi::RGB(255, 0, 0));
    const gdi::Rect box{20, 20, 60, 50};
    gdi::FillRect(dc, box, red);
    gdi::DeleteObject(red);
    gdi::ReleaseDC(hwnd_, dc);
    Settle();
    // The pixel lies inside the filled box, 20 to 60 by 20 to 50. It proves the fill arrived,
    // which equal pictures alone would not.
    EXPECT_EQ(Widget()->grab().toImage().pixel(30, 30) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Differences(Widget(), hwnd_), 0);
}

} // namespace
} // namespace vesk::testing

namespace vesk::testing {
namespace {

// A window of the host inside a Qt widget, adopted by the engine: it shows the net and takes
// clicks like the engine's own windows.
TEST_F(QtHostTest, AHostWindowInsideAQtWidgetIsAdoptedByTheEngine) {
    QWidget frame;
    frame.resize(320, 220);
    frame.show();
    const win::Hwnd own = host_->CreateHostWindow(&frame, 300, 200);
    ASSERT_NE(own, 0u);
    QWidget* shown = host_->WidgetOf(own);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parentWidget(), &frame);
    ASSERT_EQ(FCreateWindow(7, FExternalWindow, own, 0), 7);
    void* space = FCreateSpace(0.0, 150.0, 0.0, 100.0, FWindowNumber, 7, 0);
    FAssociateNetWithSpace(FGetCurrentNet(), space);
    FDisplayNet(nullptr, space, 0);
    FSetDefaultEventProcedure(space, 0x2 | 0x8);
    Settle();
    EXPECT_EQ(Differences(shown, own), 0);
    int px = 0, py = 0;
    FConvertPointToPixel(space, 70.0, 20.0, &px, &py);
    QTest::mouseClick(shown, Qt::LeftButton, {}, {px, py});
    EXPECT_TRUE(FIsSelected(space, c_));
    FDeleteWindow(7);
    // The engine gives up window 7 first, then the host window goes, while frame, the parent of
    // its widget, still exists.
    win::DestroyWindow(own);
}

} // namespace
} // namespace vesk::testing
