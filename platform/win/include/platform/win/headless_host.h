// A host without a display, for tests and batch runs: a fake clock, fixed
// screen metrics, a record of what was presented, and frames saved as PNG.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/framebuffer.h"
#include "platform/win/host.h"

namespace vesk::win {

// Installing one starts the window layer afresh (ids keep counting); its
// destructor clears it again and puts back the previous clock and sink.
// One at a time.
class HeadlessHost final : public HostSink {
  public:
    explicit HeadlessHost(const ScreenMetrics& metrics = {});
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    FakeClock& Clock() { return clock_; }
    void Advance(std::uint64_t ms) { clock_.Advance(ms); }

    bool SavePng(Hwnd hwnd, const std::filesystem::path& file) const;

    void Present(Hwnd hwnd, const Rect& client) override { presented.emplace_back(hwnd, client); }
    void ScrollBarsChanged(Hwnd hwnd, int bar) override { scrollChanges.emplace_back(hwnd, bar); }
    void CursorChanged(int cursorId) override { cursor = cursorId; }

    std::vector<std::pair<Hwnd, Rect>> presented;
    std::vector<std::pair<Hwnd, int>> scrollChanges;
    int cursor = 0;

  private:
    FakeClock clock_;
    vesk::win::Clock* previousClock_ = nullptr;
    HostSink* previousSink_ = nullptr;
    ScreenMetrics previousMetrics_;
};

// Writes the pixels (alpha ignored) as a PNG file.
bool SaveFramebufferPng(const Framebuffer& fb, const std::filesystem::path& file);

} // namespace vesk::win
