// The window table and everything else the layer keeps, for its own files
// only. One instance per process; everything runs on one thread.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/framebuffer.h"
#include "platform/win/host.h"
#include "platform/win/message_queue.h"
#include "platform/win/region.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"

namespace vesk::win::detail {

struct ClassEntry {
    WndClass cls;
    std::uint16_t atom = 0;
    int windows = 0;
};

struct ScrollBar {
    int min = 0;
    int max = 0;
    std::uint32_t page = 0;
    int pos = 0;
    bool shown = false;
};

struct Window {
    Hwnd id = 0;
    std::u16string className;
    std::uint32_t classStyle = 0;
    int classCursor = 0;
    WndProc proc = nullptr;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Hwnd parent = 0;
    std::intptr_t childId = 0;
    std::intptr_t userData = 0;
    std::u16string title;
    Rect outer;  // parent-client coordinates, or screen without a parent
    Rect normal; // outer rectangle of the restored state
    bool destroying = false;
    ScrollBar hbar, vbar;
    Region update;
    bool updateErase = false;
    int clientW = 0; // as last reported by WM_SIZE
    int clientH = 0;
    Framebuffer fb;
};

struct Timer {
    Hwnd hwnd = 0;
    std::uintptr_t id = 0;
    std::uint32_t period = 0;
    std::uint64_t due = 0;
    TimerProc proc = nullptr;
    std::uint64_t serial = 0;
};

// A queued message; input also carries the key-state change it makes once
// it is taken from the queue.
struct Queued {
    Message msg;
    std::uint8_t keyVk = 0;
    std::uint8_t keyVk2 = 0;
    bool keyDown = false;
};

struct ClickTracker {
    bool armed = false;
    int button = 0;
    Hwnd hwnd = 0;
    std::uint64_t time = 0;
    Point pt;
};

struct State {
    std::map<Hwnd, std::unique_ptr<Window>> windows; // id order is creation order
    Hwnd nextId = 0x00010000;
    std::vector<ClassEntry> classes;
    std::uint16_t nextAtom = 0xC000;
    std::deque<Queued> queue;
    std::vector<Timer> timers;
    std::uint64_t timerSerial = 0;
    std::uintptr_t nextThreadTimer = 0x8000;
    Hwnd capture = 0;
    Hwnd focus = 0;
    Hwnd active = 0;
    int cursor = 0;
    Point cursorPos;
    Message current;
    std::array<std::uint8_t, 256> keys{};      // as of the message dispatched
    std::array<std::uint8_t, 256> asyncKeys{}; // as of the latest injection
    ClickTracker click;
    bool quit = false;
    Clock* clock = nullptr;
    HostSink* sink = nullptr;
    ScreenMetrics metrics;
    std::uint32_t doubleClickTime = 500;
};

State& S();
Window* Find(Hwnd hwnd);
ClassEntry* FindClass(std::u16string_view name);
bool SameName(std::u16string_view a, std::u16string_view b);

// Frame insets of a style: left, top, right, bottom.
Rect Insets(std::uint32_t style, bool withScrollBars);
Rect ClientRectOf(const Window& w); // in the window's own client coordinates
Point ClientOriginOnScreen(const Window& w);
// Recomputes the client size after the outer rectangle or style changed:
// resizes the framebuffer, invalidates and sends WM_SIZE/WM_MOVE as needed.
void AfterGeometryChange(Hwnd hwnd, const Rect& oldOuter, int sizeType, bool repaint);
void KillTimersOf(Hwnd hwnd);
bool IsDescendant(Hwnd ancestor, Hwnd hwnd);

// Forgets every window, class, message and timer; ids keep counting.
void ResetWindowSystem();

} // namespace vesk::win::detail
