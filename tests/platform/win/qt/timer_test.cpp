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
    // A busy machine may deliver ticks late (a missed period is not made up), so wait for five
    // rather than a fixed time; never early: the k-th tick comes no sooner than k periods after
    // the start, and no more ticks come than periods passed.
    while (g_ticks.size() < 5 && win::NowMs() - start < 10000)
        QTest::qWait(20);
    const std::uint64_t elapsed = win::NowMs() - start;
    win::KillTimer(hwnd_, 7);
    ASSERT_GE(g_ticks.size(), 5u);
    EXPECT_LE(g_ticks.size(), elapsed / 50 + 1);
    for (std::size_t i = 0; i < g_ticks.size(); ++i)
        EXPECT_GE(g_ticks[i] - start, 50u * (i + 1) - 10u) << "tick " << i;
}

} // namespace
} // namespace vesk::testing
