// The clock timers, message times and double clicks run on. Replaceable so
// that tests and hosts decide what "now" is.
#pragma once

#include <cstdint>

namespace vesk::win {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::uint64_t NowMs() = 0; // monotonic milliseconds
};

// A clock that moves only when told to.
class FakeClock final : public Clock {
  public:
    std::uint64_t NowMs() override { return now_; }
    void Advance(std::uint64_t ms) { now_ += ms; }
    void Set(std::uint64_t ms) { now_ = ms; }

  private:
    std::uint64_t now_ = 0;
};

// Installs a clock (nullptr restores the steady system clock) and returns the
// previous one. The caller keeps ownership and must outlive its installation.
Clock* SetClock(Clock* clock);
std::uint64_t NowMs();
std::uint32_t GetTickCount(); // wraps after 49.7 days, as callers expect

} // namespace vesk::win
