#include <vector>

#include "platform/win/clock.h"
#include "platform/win/timer.h"
#include "qt_host_fixture.h"

namespace vesk::testing {
namespace {

std::vector<std::uint64_t> g_ticks;

void Tick(win::Hwnd, std::uint32_t, std::uintptr_t, std::uint32_t) {
    g_ticks.push_back(win::NowMs());
}

// Nothing but Qt's own loop runs: the host wakes for each tick at its due time.
TEST_F(QtHostTest, ATimerTicksOncePerPeriodFromQtsLoop) {
    g_ticks.clear();
    ASSERT_NE(win::SetTimer(hwnd_, 7, 50, &Tick), 0u);
    host_->Pump();
    const std::uint64_t start = win::NowMs();
    QTest::qWait(520);
    win::KillTimer(hwnd_, 7);
    // A busy machine may deliver a tick late (and a missed period is not made up), but never
    // early: the k-th tick comes no sooner than k periods after the start.
    ASSERT_GE(g_ticks.size(), 5u);
    EXPECT_LE(g_ticks.size(), 11u);
    for (std::size_t i = 0; i < g_ticks.size(); ++i)
        EXPECT_GE(g_ticks[i] - start, 50u * (i + 1) - 10u) << "tick " << i;
}

} // namespace
} // namespace vesk::testing
