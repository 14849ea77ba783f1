/*
 * Checks the order in which the message queue delivers and what becomes of messages whose window
 * is gone. Posted messages wait for Pump and come in the order they were posted, whatever their
 * window, while sent ones run at once inside the call. Paint and timer messages follow only when
 * no posted one is left. The window procedures log what they get, and the tests compare that log
 * with the expected order.
 */
#include "win_fixture.h"

#include "platform/win/paint.h"
#include "platform/win/timer.h"

namespace vesk::win::testing {
namespace {

using QueueTest = WinTest;

// Keeps the messages from WM_USER up to but not including WM_APP, so that system messages such as
// paints do not disturb a comparison.
std::vector<Seen> User(const std::vector<Seen>& log) {
    std::vector<Seen> out;
    for (const Seen& s : log)
        if (s.msg >= WM_USER && s.msg < WM_APP) out.push_back(s);
    return out;
}

// Tells PostingProc the other window, so it must be set before the first message is pumped.
Hwnd gSecond = 0;

// Handling the first engine message posts two more, to both windows.
LResult PostingProc(Hwnd h, std::uint32_t m, WParam w, LParam l) {
    if (m == WM_USER && w == 1) {
        PostMessage(gSecond, WM_USER, 10, 0);
        PostMessage(h, WM_USER, 11, 0);
    }
    return LoggingProc(h, m, w, l);
}

TEST_F(QueueTest, PostedMessagesKeepOneOrderAcrossWindowsIncludingThosePostedWhileHandling) {
    Hwnd a = Make();
    Hwnd b = Make();
    Settle();
    gSecond = b;
    SetWindowProc(a, PostingProc);

    ASSERT_TRUE(PostMessage(a, WM_USER, 1, 100));
    ASSERT_TRUE(PostMessage(b, WM_USER, 2, 200));
    ASSERT_TRUE(PostMessage(a, WM_USER, 3, 300));
    EXPECT_TRUE(Log().empty()) << "posting delivers nothing by itself";
    Pump();

    // Messages 10 and 11 are posted while 1 is handled, when 2 and 3 are already waiting, so they
    // come last.
    const std::vector<Seen> expected = {{a, WM_USER, 1, 100, 0},
                                        {b, WM_USER, 2, 200, 0},
                                        {a, WM_USER, 3, 300, 0},
                                        {b, WM_USER, 10, 0, 0},
                                        {a, WM_USER, 11, 0, 0}};
    EXPECT_EQ(User(Log()), expected);
}

TEST_F(QueueTest, SendIsADirectCallAndOvertakesPostedMessages) {
    Hwnd a = Make();
    Settle();
    PostMessage(a, WM_USER, 1, 0);
    EXPECT_EQ(SendMessage(a, WM_USER + 1, 2, 0), 0);
    // The one entry before any Pump shows that the sent message was handled inside SendMessage,
    // while the posted one still waits.
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].msg, WM_USER + 1u);
    Pump();
    EXPECT_EQ(Log().back().msg, WM_USER);
}

TEST_F(QueueTest, PaintAndTimerWaitUntilNoPostedMessageRemains) {
    Hwnd a = Make();
    Settle();
    SetTimer(a, 1, 50);
    // The timer is due and the window invalid before anything is posted, yet both have to wait,
    // and the paint goes ahead of the timer.
    host.Advance(50);
    InvalidateRect(a, nullptr, false);
    PostMessage(a, WM_USER, 1, 0);
    PostMessage(a, WM_USER, 2, 0);
    Pump();

    std::vector<std::uint32_t> order;
    for (const Seen& s : Log())
        order.push_back(s.msg);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{WM_USER, WM_USER, WM_PAINT, WM_TIMER}));
}

TEST_F(QueueTest, StaleAndForgedIdsAreRefusedAndMessagesForDestroyedWindowsDropped) {
    Hwnd a = Make();
    Hwnd b = Make();
    Settle();
    PostMessage(a, WM_USER, 1, 0);
    PostMessage(b, WM_USER, 2, 0);
    ASSERT_TRUE(DestroyWindow(a));
    // Drops what destroying the window logged, so that only the pumped messages count.
    Log().clear();
    Pump();
    ASSERT_EQ(User(Log()).size(), 1u);
    EXPECT_EQ(User(Log())[0].hwnd, b);

    // The first id was valid until its window was destroyed, and the other two were never given
    // out by Make.
    for (Hwnd bad : {a, Hwnd{0xDEADBEEF}, Hwnd{12345}}) {
        EXPECT_FALSE(PostMessage(bad, WM_USER, 0, 0));
        EXPECT_EQ(SendMessage(bad, WM_USER, 0, 0), 0);
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(DestroyWindow(bad));
        Rect r;
        EXPECT_FALSE(GetClientRect(bad, &r));
    }
}

TEST_F(QueueTest, MessageTimeAndThreadMessagesAndQuit) {
    Hwnd a = Make();
    Settle();
    // A message carries the time at which it was posted: 1234, although the clock stands at 1244
    // when it is delivered.
    host.Clock().Set(1234);
    PostMessage(a, WM_USER, 0, 0);
    host.Advance(10);
    PostMessage(0, WM_USER + 5, 0, 0); // no window: handed to nobody
    PostQuitMessage(0);
    PostMessage(a, WM_USER, 1, 0);
    // This Pump stops at the quit, so the message posted after it reaches the log only with the
    // second Pump.
    EXPECT_EQ(Pump(), 2);
    ASSERT_EQ(User(Log()).size(), 1u);
    EXPECT_EQ(Log()[0].time, 1234u);
    Pump(); // the message behind the quit is still there
    EXPECT_EQ(User(Log()).size(), 2u);
}

} // namespace
} // namespace vesk::win::testing
