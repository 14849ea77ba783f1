/*
 * Drives the Qt host through awkward moments: a widget closed by the user, a window lost during a
 * drag, input for a window already destroyed, and a clipboard passed on to the system. Input
 * enters through the Qt widget as real mouse and key events, Settle lets the work it caused
 * finish, and the checks then look at the window handles, the selection and the cell positions.
 * Widgets outlive their windows until Qt runs its deferred deletes, so the tests hold them in
 * QPointer, which turns null when the widget goes.
 */
#include <QClipboard>
#include <QMimeData>
#include <QPointer>

#include "platform/win/clipboard.h"
#include "platform/win/message_queue.h"
#include "qt_host_fixture.h"

namespace vesk::testing {
namespace {

constexpr int kSelectAndMove = 0x2 | 0x8;

TEST_F(QtHostTest, ClosingTheWidgetClosesTheWindowAndTheWidgetGoes) {
    QPointer<QWidget> widget = Widget();
    widget->close();
    Settle();
    EXPECT_FALSE(win::IsWindow(hwnd_));
    EXPECT_EQ(FGetWindowHandle(window_), 0u);
    // Deferred deletes wait for an event loop at the right level, so the test has to send them
    // itself before it can see the widget gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
}

TEST_F(QtHostTest, AWindowClosedInTheMiddleOfADragEndsTheGesture) {
    // With a limit of 1 ms, the waits of 5 ms below keep a press from joining the click before it
    // as a double-click.
    win::SetDoubleClickTime(1);
    FSetDefaultEventProcedure(space_, kSelectAndMove);
    QPointer<QWidget> widget = Widget();
    const QPoint at = Pixel(c_);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    ASSERT_TRUE(FIsSelected(space_, c_));
    QTest::qWait(5);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseMove(widget, at + QPoint(10, 2));
    QTest::mouseMove(widget, at + QPoint(20, 2));
    widget->close();
    Settle();
    EXPECT_FALSE(win::IsWindow(hwnd_));
    // The release lands on a widget whose window is gone: nothing moves, nothing breaks.
    if (widget) QTest::mouseRelease(widget, Qt::LeftButton, {}, at + QPoint(20, 2));
    Settle();
    // The drag had moved 20 pixels when the window closed, and the cell must still be where it
    // began.
    EXPECT_NEAR(X(c_), 70.0, 1e-9);
    // The gesture is over: a click in a new window selects again.
    window_ = FCreateWindow(0, FVeskWindow, 10, 10, 200, 300, 0);
    space_ = FCreateSpace(0.0, 150.0, 0.0, 100.0, FWindowNumber, window_, 0);
    // The new space shows nothing until the net is tied to it and displayed, and the cell must be
    // on display before the click can hit it.
    FAssociateNetWithSpace(FGetCurrentNet(), space_);
    FDisplayNet(nullptr, space_, 0);
    FSetDefaultEventProcedure(space_, kSelectAndMove);
    hwnd_ = FGetWindowHandle(window_);
    host_->Pump();
    QTest::qWait(5);
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, Pixel(c_));
    EXPECT_TRUE(FIsSelected(space_, c_));
}

TEST_F(QtHostTest, InputForAHostWindowAlreadyDestroyedIsDropped) {
    const win::Hwnd own = host_->CreateHostWindow(nullptr, 120, 80);
    ASSERT_NE(own, 0u);
    QPointer<QWidget> widget = host_->WidgetOf(own);
    ASSERT_FALSE(widget.isNull());
    win::DestroyWindow(own);
    ASSERT_FALSE(widget.isNull()); // deleted later, by Qt's loop
    QTest::mouseClick(widget, Qt::LeftButton, {}, {5, 5});
    QTest::keyClick(widget, Qt::Key_A);
    widget->resize(200, 200);
    widget->update();
    // Neither the click, the key, the resize nor the update may leave a message queued for the
    // dead window.
    EXPECT_FALSE(win::HasPendingWork());
    Settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
    EXPECT_EQ(host_->WidgetOf(own), nullptr);
}

TEST_F(QtHostTest, TheClipboardIsMirroredToTheSystemClipboard) {
    ASSERT_TRUE(win::OpenClipboard(0));
    win::EmptyClipboard();
    win::SetClipboardText(u"East \u00e9");
    const std::vector<std::byte> emf{std::byte{1}, std::byte{0}, std::byte{0}, std::byte{0}};
    win::SetClipboardData(win::CF_ENHMETAFILE, emf);
    // Nothing reaches the system before the clipboard is closed.
    EXPECT_NE(QApplication::clipboard()->text(), QStringLiteral("East \u00e9"));
    win::CloseClipboard();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), QStringLiteral("East \u00e9"));
    // The length is given because the zero bytes after the first would otherwise end the string.
    EXPECT_EQ(mime->data(QStringLiteral("image/emf")), QByteArray("\x01\0\0\0", 4));
}

} // namespace
} // namespace vesk::testing
