/*
 * Sends synthetic mouse, wheel and key events to the Qt widget and checks what reaches the engine.
 * The click, drag and zoom tests look at the outcome in the net or the view. The wheel and key
 * tests first call Watch, which puts Spy in front of the engine's window procedure; Spy fills
 * g_seen and passes each message on. Settle runs Qt's event loop before results are read. The key
 * table test at the end needs neither window nor engine.
 */
#include <vector>

#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/qt_keys.h"
#include "qt_host_fixture.h"

namespace vesk::testing {
namespace {

constexpr int kInputSelectAndMove = 0x2 | 0x8;
constexpr int kZoomIn = 0x1000000;

struct Seen {
    std::uint32_t msg;
    win::WParam w;
    win::LParam l;
    bool shift;
};
// Outlives a single test, so Watch empties it first.
std::vector<Seen> g_seen;
win::WndProc g_engine = nullptr;

// Notes the messages, then lets the engine have them.
win::LResult Spy(win::Hwnd h, std::uint32_t m, win::WParam w, win::LParam l) {
    // The Shift state is taken while the message is handled: by the time a test reads g_seen, the
    // key is up again. The bit 0x8000 means the key is down.
    if (m == win::WM_KEYDOWN || m == win::WM_CHAR || m == win::WM_MOUSEWHEEL)
        g_seen.push_back({m, w, l, (win::GetKeyState(win::VK_SHIFT) & 0x8000) != 0});
    return win::CallWindowProc(g_engine, h, m, w, l);
}

class QtInputTest : public QtHostTest {
  protected:
    void SetUp() override {
        QtHostTest::SetUp();
        // Clicks of a test come faster than a person's: none is a double click.
        win::SetDoubleClickTime(1);
    }
    // Keeps what the window gets from now on.
    void Watch() {
        g_seen.clear();
        g_engine = win::SetWindowProc(hwnd_, &Spy);
    }
};

TEST_F(QtInputTest, AClickSelectsTheNodeUnderThePointer) {
    FSetDefaultEventProcedure(space_, kInputSelectAndMove);
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, Pixel(c_));
    Settle();
    EXPECT_TRUE(FIsSelected(space_, c_));
    EXPECT_FALSE(FIsSelected(space_, a_));
    EXPECT_FALSE(FIsSelected(space_, b_));
}

TEST_F(QtInputTest, ADragMovesTheSelectedNode) {
    FSetDefaultEventProcedure(space_, kInputSelectAndMove);
    const QPoint at = Pixel(c_);
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(FIsSelected(space_, c_));
    // Waits longer than the 1 ms double-click time set in SetUp, so the press at the same point
    // starts a drag instead of completing a double click.
    QTest::qWait(5);
    QTest::mousePress(Widget(), Qt::LeftButton, {}, at);
    // The last move and the release share one point. The node starts at x = 70, so 20 units take
    // it to 90.
    for (int dx = 10; dx <= 40; dx += 10)
        QTest::mouseMove(Widget(), at + QPoint(dx, 1));
    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, at + QPoint(40, 1));
    Settle();
    // Two pixels a unit: 40 pixels are 20 units.
    EXPECT_NEAR(X(c_), 90.0, 1.0);
}

TEST_F(QtInputTest, AClickOfTheZoomToolZoomsAroundIt) {
    FSetDefaultEventProcedure(space_, kZoomIn);
    const QPoint before = Pixel(b_);
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, Pixel(c_));
    Settle();
    // The view halves: b moves twice as far from the clicked point.
    const QPoint after = Pixel(b_);
    // Read after the zoom but also used for the distance before it, so the check relies on the
    // clicked point staying where it was. b is 40 units right of c: 80 pixels before, 160 after.
    const QPoint c = Pixel(c_);
    EXPECT_NEAR(after.x() - c.x(), 2 * (before.x() - c.x()), 2);
}

TEST_F(QtInputTest, TheWheelArrivesWithItsNotchesKeysAndScreenPoint) {
    Watch();
    QWheelEvent wheel(QPointF(40, 30), Widget()->mapToGlobal(QPointF(40, 30)), {}, {0, -240},
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Widget(), &wheel);
    Settle();
    std::erase_if(g_seen, [](const Seen& s) { return s.msg != win::WM_MOUSEWHEEL; });
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].msg, win::WM_MOUSEWHEEL);
    // The high word is signed: without the cast, -240 would read as 65296. One notch is 120, so
    // this is two notches towards the user.
    EXPECT_EQ(static_cast<std::int16_t>(win::HiWord(g_seen[0].w)), -240);
    EXPECT_EQ(win::LoWord(g_seen[0].w), win::MK_CONTROL);
    win::Point p{40, 30};
    win::ClientToScreen(hwnd_, &p);
    EXPECT_EQ(win::GetXLParam(g_seen[0].l), p.x);
    EXPECT_EQ(win::GetYLParam(g_seen[0].l), p.y);
}

TEST_F(QtInputTest, KeysArriveAsVirtualKeysWithTheirModifiersAndCharacters) {
    Watch();
    QTest::keyClick(Widget(), 'A', Qt::ShiftModifier);
    Settle();
    std::vector<std::uint32_t> downs;
    for (const Seen& s : g_seen)
        if (s.msg == win::WM_KEYDOWN) downs.push_back(static_cast<std::uint32_t>(s.w));
    EXPECT_EQ(downs, (std::vector<std::uint32_t>{win::VK_SHIFT, 'A'}));
    const auto key = std::find_if(g_seen.begin(), g_seen.end(), [](const Seen& s) {
        return s.msg == win::WM_KEYDOWN && s.w == 'A';
    });
    ASSERT_NE(key, g_seen.end());
    EXPECT_TRUE(key->shift);
    // The key code is 'A' with or without Shift; only the character message tells that it is a
    // capital.
    const auto ch = std::find_if(g_seen.begin(), g_seen.end(),
                                 [](const Seen& s) { return s.msg == win::WM_CHAR; });
    ASSERT_NE(ch, g_seen.end());
    EXPECT_EQ(ch->w, win::WParam{u'A'});
    // Shift was let go with the key's release.
    EXPECT_EQ(win::GetAsyncKeyState(win::VK_SHIFT) & 0x8000, 0);
}

TEST(QtKeys, QtKeysMapToTheVirtualKeysTheEngineKnows) {
    // A vk of 0 stands for a key that has no virtual key, as in the last row.
    const struct {
        int qt;
        std::uint32_t vk;
    } cases[] = {
        {Qt::Key_A, 'A'},
        {Qt::Key_Z, 'Z'},
        {Qt::Key_0, '0'},
        {Qt::Key_9, '9'},
        {Qt::Key_F1, win::VK_F1},
        {Qt::Key_F12, win::VK_F12},
        {Qt::Key_Escape, win::VK_ESCAPE},
        {Qt::Key_Left, win::VK_LEFT},
        {Qt::Key_PageDown, win::VK_NEXT},
        {Qt::Key_Delete, win::VK_DELETE},
        {Qt::Key_Enter, win::VK_RETURN},
        {Qt::Key_Alt, win::VK_MENU},
        {Qt::Key_Plus, win::VK_ADD},
        {Qt::Key_Launch0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::qt::VirtualKeyOf(c.qt), c.vk) << c.qt;
}

} // namespace
} // namespace vesk::testing
