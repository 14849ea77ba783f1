/*
 * Checks when timers tick, using a clock that the tests move by hand with host.Advance. Pump then
 * delivers what is due, and Ticks reads the timer messages back from the log, which is cleared
 * where earlier ticks would be counted again.
 */
#include "win_fixture.h"

#include "platform/win/timer.h"

namespace vesk::win::testing {
namespace {

using TimerTest = WinTest;

std::vector<std::pair<Hwnd, WParam>> Ticks() {
    std::vector<std::pair<Hwnd, WParam>> out;
    for (const Seen& s : Only(WM_TIMER))
        out.emplace_back(s.hwnd, s.w);
    return out;
}

TEST_F(TimerTest, TimersTickAtTheirPeriodsFromWhenTheyWereSet) {
    Hwnd a = Make();
    Hwnd b = Make();
    Settle();
    ASSERT_EQ(SetTimer(a, 1, 100), 1u);
    host.Advance(20);
    ASSERT_EQ(SetTimer(b, 1, 30), 1u);
    std::vector<std::pair<int, std::pair<Hwnd, WParam>>> seen;
    for (int t = 0; t < 100; ++t) {
        host.Advance(1);
        Log().clear();
        Pump();
        for (auto tick : Ticks())
            seen.emplace_back(21 + t, tick);
    }
    // a is set at 0 and ticks at 100. b is set at 20 and ticks at 50, 80 and 110; its next, 140,
    // lies past the last step at 120.
    const std::vector<std::pair<int, std::pair<Hwnd, WParam>>> expected = {
        {50, {b, 1}}, {80, {b, 1}}, {100, {a, 1}}, {110, {b, 1}}};
    EXPECT_EQ(seen, expected);
}

TEST_F(TimerTest, MissedPeriodsCoalesceReArmingRestartsAndKillStops) {
    Hwnd a = Make();
    Settle();
    SetTimer(a, 1, 10);
    // The ticks of 10, 20 and 30 are all overdue at 35; the next is due at 40, not 45.
    host.Advance(35);
    Pump();
    EXPECT_EQ(Ticks().size(), 1u) << "three periods late is still one tick";
    EXPECT_EQ(NextTimerDueMs(), 40u) << "and the timer keeps its phase";

    SetTimer(a, 1, 100); // re-arming replaces
    host.Advance(10);
    Log().clear();
    Pump();
    EXPECT_TRUE(Ticks().empty());
    // Re-armed at 35, the timer is due at 135, which this step reaches exactly.
    host.Advance(90);
    Pump();
    EXPECT_EQ(Ticks().size(), 1u);

    EXPECT_TRUE(KillTimer(a, 1));
    EXPECT_FALSE(KillTimer(a, 1));
    host.Advance(1000);
    Log().clear();
    EXPECT_EQ(Pump(), 0);
}

TEST_F(TimerTest, ZeroPeriodIsRaisedAndThreadTimersCallTheirProcedure) {
    Hwnd a = Make();
    Settle();
    SetTimer(a, 5, 0);
    host.Advance(kMinTimerPeriodMs - 1);
    EXPECT_FALSE(HasPendingWork());
    host.Advance(1);
    EXPECT_TRUE(HasPendingWork());
    Pump();
    EXPECT_EQ(Ticks(), (std::vector<std::pair<Hwnd, WParam>>{{a, 5}}));

    // Static, because the procedure is a plain function and cannot capture a local.
    static int calls = 0;
    struct P {
        static void Tick(Hwnd h, std::uint32_t m, std::uintptr_t, std::uint32_t) {
            if (h == 0 && m == WM_TIMER) ++calls;
        }
    };
    // Without a window, the id returned is the one KillTimer needs.
    const std::uintptr_t id = SetTimer(0, 0, 20, &P::Tick);
    ASSERT_NE(id, 0u);
    host.Advance(40);
    Pump();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(KillTimer(0, id));
}

} // namespace
} // namespace vesk::win::testing
