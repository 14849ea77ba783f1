// Window timers. Ticks are WM_TIMER messages produced by the pump when
// nothing else waits.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/types.h"

namespace vesk::win {

// Periods below this are raised to it, so a zero period cannot spin the pump.
inline constexpr std::uint32_t kMinTimerPeriodMs = 10;

// Starts or re-arms timer `id` of `hwnd`; the first tick comes one period
// later. With hwnd 0 a fresh id is chosen. Returns the id, or 0 on failure
// (a stale window).
std::uintptr_t SetTimer(Hwnd hwnd, std::uintptr_t id, std::uint32_t periodMs,
                        TimerProc proc = nullptr);
bool KillTimer(Hwnd hwnd, std::uintptr_t id);

// When the next timer falls due, for a host that schedules its own wake-up.
std::optional<std::uint64_t> NextTimerDueMs();

} // namespace vesk::win
