/*
 * Holds the one State object that the window layer shares, with the lookups and settings built on
 * it. Windows are found by handle and classes by name, and the clock, host sink and screen metrics
 * can be replaced at run time. The pointers handed out lead into that state, so they last only as
 * long as the entry they point to.
 */
#include "state.h"

#include <chrono>

#include "platform/win/messages.h"
#include "platform/win/styles.h"

namespace vesk::win {
namespace detail {
namespace {

class SteadyClock final : public Clock {
  public:
    // The steady clock does not jump when the system time is changed. Its starting point is
    // arbitrary, so only differences between readings mean anything.
    std::uint64_t NowMs() override {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }
};

SteadyClock& SystemClock() {
    static SteadyClock clock;
    return clock;
}

// Folds ASCII letters only: 'A' (65) becomes 'a' (97), while accented letters stay as they are and
// still differ by case.
char16_t Fold(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

} // namespace

// Created on first use, so it is ready even for code that runs during static initialisation.
State& S() {
    static State state;
    return state;
}

// Gives null for an unknown handle. The pointer is good until the window is removed, so look it up
// again after sending a message.
Window* Find(Hwnd hwnd) {
    auto& windows = S().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

ClassEntry* FindClass(std::u16string_view name) {
    for (auto& c : S().classes)
        if (SameName(c.cls.name, name)) return &c;
    return nullptr;
}

// A window is not its own descendant, so callers that mean "this window or one inside it" compare
// the handles as well. Unlike TopLevelOf, the climb does not stop at a window without WS_CHILD.
bool IsDescendant(Hwnd ancestor, Hwnd hwnd) {
    const Window* w = Find(hwnd);
    while (w && w->parent) {
        if (w->parent == ancestor) return true;
        w = Find(w->parent);
    }
    return false;
}

void KillTimersOf(Hwnd hwnd) {
    std::erase_if(S().timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

// Returns the state to its defaults but keeps what the host has set up: clock, sink and metrics.
// nextId is carried over too, so a handle left from before the reset does not come to name a new
// window.
void ResetWindowSystem() {
    State& s = S();
    const Hwnd nextId = s.nextId;
    Clock* clock = s.clock;
    HostSink* sink = s.sink;
    ScreenMetrics metrics = s.metrics;
    s = State{};
    s.nextId = nextId;
    s.clock = clock;
    s.sink = sink;
    s.metrics = metrics;
}

} // namespace detail

// The clock is borrowed and must outlive its use; null brings back the built-in steady clock. The
// previous one is returned so that the caller can restore it.
Clock* SetClock(Clock* clock) {
    Clock* previous = detail::S().clock;
    detail::S().clock = clock;
    return previous;
}

std::uint64_t NowMs() {
    Clock* c = detail::S().clock;
    return c ? c->NowMs() : detail::SystemClock().NowMs();
}

// Wraps to 0 after 2^32 ms, about 49.7 days. Unsigned subtraction still gives the right span: from
// 4294967290 to 5 is 11 ms.
std::uint32_t GetTickCount() {
    return static_cast<std::uint32_t>(NowMs());
}

void SetScreenMetrics(const ScreenMetrics& m) {
    detail::S().metrics = m;
}
const ScreenMetrics& GetScreenMetrics() {
    return detail::S().metrics;
}

int GetSystemMetrics(int index) {
    const ScreenMetrics& m = detail::S().metrics;
    switch (index) {
    case SM_CXSCREEN:
        return m.widthPx;
    case SM_CYSCREEN:
        return m.heightPx;
    case SM_CXVSCROLL:
        return m.vscrollWidth;
    case SM_CYHSCROLL:
        return m.hscrollHeight;
    case SM_CYCAPTION:
        return m.caption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return m.border;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return m.dialogFrame;
    case SM_CXICON:
    case SM_CYICON:
        return m.iconSize;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return m.cursorSize;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return m.frame;
    case SM_CXDOUBLECLK:
        return m.doubleClickWidth;
    case SM_CYDOUBLECLK:
        return m.doubleClickHeight;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return m.smallIconSize;
    default:
        return 0;
    }
}

std::uint32_t GetDoubleClickTime() {
    return detail::S().doubleClickTime;
}
void SetDoubleClickTime(std::uint32_t ms) {
    // Zero selects the default of 500 ms.
    detail::S().doubleClickTime = ms ? ms : 500;
}

HostSink* GetHostSink() {
    return detail::S().sink;
}

HostSink* SetHostSink(HostSink* sink) {
    HostSink* previous = detail::S().sink;
    detail::S().sink = sink;
    return previous;
}

// For callers that need the framebuffer settled: it ends a pixel loan first, which
// PeekWindowFramebuffer leaves running.
Framebuffer* GetWindowFramebuffer(Hwnd hwnd) {
    Framebuffer* fb = PeekWindowFramebuffer(hwnd);
    if (fb == nullptr) return nullptr;
    fb->EndLoan();
    fb->Tighten();
    return fb;
}

std::uint32_t* LendWindowPixels(Hwnd hwnd, int left, int top, int width, int height,
                                std::function<void(PixelArray&&)> end, int* stridePixels) {
    detail::Window* w = detail::Find(hwnd);
    if (w == nullptr) return nullptr;
    std::uint32_t* at = w->fb.Lend(left, top, width, height, std::move(end));
    // The stride is in bytes and a pixel takes 4, so 2560 bytes are reported as 640 pixels. The
    // output is left untouched when nothing was lent.
    if (at != nullptr && stridePixels != nullptr) *stridePixels = w->fb.stride / 4;
    return at;
}

Framebuffer* PeekWindowFramebuffer(Hwnd hwnd) {
    detail::Window* w = detail::Find(hwnd);
    if (w == nullptr) return nullptr;
    // Called before the framebuffer is handed out, so that its readers find pixels there.
    w->fb.MakePixels();
    return &w->fb;
}

} // namespace vesk::win
