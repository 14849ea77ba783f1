/*
 * Keeps the timers in the shared State and hands them out on request instead of running them
 * itself. SetTimer arms or replaces an entry, NextTimerDueMs reports the earliest due time, and
 * TakeDueTimer turns the earliest due entry into a WM_TIMER message. Due times are absolute NowMs
 * values, not remaining delays.
 */
#include "platform/win/timer.h"

#include <algorithm>

#include "platform/win/clock.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "state.h"

namespace vesk::win {

using detail::S;

std::uintptr_t SetTimer(Hwnd hwnd, std::uintptr_t id, std::uint32_t periodMs, TimerProc proc) {
    if (hwnd && !detail::Find(hwnd)) return 0;
    // A timer without a window ignores the caller's id and gets a fresh one, so it adds an entry
    // instead of replacing one.
    if (!hwnd) id = S().nextThreadTimer++;
    // TakeDueTimer divides by the period, so a zero must not reach the table.
    periodMs = std::max(periodMs, kMinTimerPeriodMs);
    auto& timers = S().timers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const detail::Timer& t) { return t.hwnd == hwnd && t.id == id; });
    detail::Timer t{hwnd, id, periodMs, NowMs() + periodMs, proc, ++S().timerSerial};
    if (it != timers.end())
        *it = t; // re-arming replaces, and the period starts over
    else
        timers.push_back(t);
    return id ? id : 1;
}

bool KillTimer(Hwnd hwnd, std::uintptr_t id) {
    return std::erase_if(S().timers,
                         [&](const detail::Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

std::optional<std::uint64_t> NextTimerDueMs() {
    std::optional<std::uint64_t> next;
    for (const auto& t : S().timers)
        if (!next || t.due < *next) next = t.due;
    return next;
}

namespace detail {

// The earliest due timer becomes one WM_TIMER; missed periods coalesce and
// the timer keeps its phase.
bool TakeDueTimer(Message* out, bool remove) {
    const std::uint64_t now = NowMs();
    Timer* best = nullptr;
    for (auto& t : S().timers)
        if (t.due <= now &&
            (!best || t.due < best->due || (t.due == best->due && t.serial < best->serial)))
            best = &t;
    if (!best) return false;
    if (out) {
        *out = {best->hwnd,
                WM_TIMER,
                best->id,
                reinterpret_cast<LParam>(best->proc),
                static_cast<std::uint32_t>(now),
                S().cursorPos};
    }
    // With due 100, period 30 and now 175, (75 / 30 + 1) * 30 adds 90, so the next due time is
    // 190.
    if (remove) best->due += ((now - best->due) / best->period + 1) * best->period;
    return true;
}

} // namespace detail
} // namespace vesk::win
