// Gestures played on an engine window the way a user makes them: presses, moves, releases,
// double clicks and keys at world points of a space (or at pixels), with Shift, Ctrl and Alt
// held and at explicit times of the fake clock, injected through the window layer and pumped.
// A procedure at priority 50 records the engine actions the tools post, with their parameters
// read back through FGetActionParameter; another check compares the window with its backing,
// so that a rubber band left on the screen shows.
#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../picking_support.h"
#include "display/interaction/window_events.h"
#include "display/tools/tools.h"
#include "platform/win/framebuffer.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"

namespace vesk::testing {

// Keys held during one input.
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;

// How one input is made: the button, the keys held and the clock time (milliseconds) it
// happens at; without a time the clock stays where it is.
struct Input {
    win::MouseButton button = win::MouseButton::Left;
    int keys = 0;
    std::optional<std::uint64_t> at;
};

// One parameter of a posted action; lists come back as the handles they held.
struct ActionParameter {
    int kind = -1;
    int integer = 0;
    double real = 0;
    void* object = nullptr;
    std::vector<void*> list;
};

struct PostedAction {
    int code = 0;
    void* space = nullptr;
    std::vector<ActionParameter> params;
};

class GestureTest : public SpaceTest {
  protected:
    // A 201 x 201 pixel window showing the world (0, 100) x (0, 100): two pixels per unit.
    void SetUp() override {
        SpaceTest::SetUp();
        space_ = DrawnSpace(0, 100, 0, 100, 201, 201, &number_);
        hwnd_ = FGetWindowHandle(number_);
        FSetVeskDefault(FVeskEventGeneration, 8192 | 16384 | 32768, 0);
        Recorder() = this;
        FAddEventProcedure(space_, F_EVENT_ENGINE_ACTION, 50, &RecordAction, nullptr);
        // The host paints the whole window once, as when it is first shown.
        win::InvalidateRect(hwnd_, nullptr, false);
        win::UpdateWindow(hwnd_);
        win::Pump();
        actions_.clear();
    }
    void TearDown() override {
        Recorder() = nullptr;
        SpaceTest::TearDown();
    }

    // Draws the net again as the display cycle does, and settles the window.
    void Redraw() {
        FDisplayNet(nullptr, space_, 0);
        win::Pump();
    }

    win::Point Pixel(double x, double y) const {
        int px = 0, py = 0;
        FConvertPointToPixel(space_, x, y, &px, &py);
        return {px, py};
    }

    // ---- the script: world points ----
    void Press(Point at, Input in = {}) { PressPixel(Pixel(at.x, at.y), in); }
    void Move(Point at, Input in = {}) { MovePixel(Pixel(at.x, at.y), in); }
    void Release(Point at, Input in = {}) { ReleasePixel(Pixel(at.x, at.y), in); }
    // Press and release at one point.
    void Click(Point at, Input in = {}) {
        Press(at, in);
        Release(at, {.button = in.button, .keys = in.keys});
    }
    // Two clicks: the second press arrives as a double click.
    void DoubleClick(Point at, Input in = {}) {
        Click(at, in);
        Click(at, {.button = in.button, .keys = in.keys});
    }
    // Press, moves through the points, release at the last.
    void Drag(Point from, std::initializer_list<Point> through, Input in = {}) {
        Press(from, in);
        Point last = from;
        for (const Point& p : through) {
            Move(p, {.button = in.button, .keys = in.keys});
            last = p;
        }
        Release(last, {.button = in.button, .keys = in.keys});
    }

    // ---- the script: pixels ----
    void PressPixel(win::Point at, Input in = {}) {
        Inject(in, [&] { win::InjectMouseButton(hwnd_, in.button, true, at.x, at.y); });
    }
    void MovePixel(win::Point at, Input in = {}) {
        Inject(in, [&] { win::InjectMouseMove(hwnd_, at.x, at.y); });
    }
    void ReleasePixel(win::Point at, Input in = {}) {
        Inject(in, [&] { win::InjectMouseButton(hwnd_, in.button, false, at.x, at.y); });
    }
    void Key(std::uint32_t virtualKey, bool down, Input in = {}) {
        Inject(in, [&] { win::InjectKey(hwnd_, virtualKey, down); });
    }
    // A key pressed and released.
    void Tap(std::uint32_t virtualKey, Input in = {}) {
        Key(virtualKey, true, in);
        Key(virtualKey, false, {.keys = in.keys});
    }
    void LoseFocus() {
        win::InjectFocus(hwnd_, false);
        win::Pump();
    }
    void Hide() {
        win::ShowWindow(hwnd_, win::SW_HIDE);
        win::Pump();
    }

    void SetTime(std::uint64_t ms) { host_->Clock().Set(ms); }
    // Lets time pass, so that the next press is not taken for a double click.
    void Wait(std::uint64_t ms = 1000) { host_->Advance(ms); }

    // ---- what the tools did ----
    std::vector<PostedAction> Actions(int code) const {
        std::vector<PostedAction> out;
        for (const PostedAction& a : actions_)
            if (a.code == code) out.push_back(a);
        return out;
    }
    int Cursor() const { return host_->cursor; }

    // The window's pixels over the space's backing equal the backing: no XOR left behind.
    ::testing::AssertionResult WindowShowsBacking() const {
        const Backing* b = GetWindowBacking(SpaceWindowRecord(R(space_)));
        if (b == nullptr) return ::testing::AssertionFailure() << "no backing";
        const gdi::HDC dc = gdi::CreateCompatibleDC(gdi::GetScreenDC());
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, b->bitmap);
        win::Framebuffer* fb = win::GetWindowFramebuffer(hwnd_);
        int differing = 0;
        std::ostringstream first;
        for (int y = 0; y < b->height; ++y)
            for (int x = 0; x < b->width; ++x) {
                const int wx = b->x + x, wy = b->y + y;
                if (wx >= fb->width || wy >= fb->height) continue;
                const std::uint32_t shown = fb->Row(wy)[wx] & 0xFFFFFFu;
                const gdi::COLORREF c = gdi::GetPixel(dc, x, y);
                const std::uint32_t kept = static_cast<std::uint32_t>(
                    gdi::GetRValue(c) << 16 | gdi::GetGValue(c) << 8 | gdi::GetBValue(c));
                if (shown != kept && differing++ == 0)
                    first << "first at (" << wx << ", " << wy << "): " << std::hex << shown
                          << " on the window, " << kept << " in the backing";
            }
        gdi::SelectObject(dc, old);
        gdi::DeleteDC(dc);
        if (differing == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differing << " pixels differ, " << first.str();
    }

    void* space_ = nullptr;
    int number_ = 0;
    win::Hwnd hwnd_ = 0;
    std::vector<PostedAction> actions_;

  private:
    template <class Fn> void Inject(const Input& in, Fn&& fn) {
        if (in.at) SetTime(*in.at);
        HoldKeys(in.keys, true);
        fn();
        HoldKeys(in.keys, false);
        win::Pump();
    }
    void HoldKeys(int keys, bool down) {
        if (keys & kShift) win::InjectKey(hwnd_, win::VK_SHIFT, down);
        if (keys & kCtrl) win::InjectKey(hwnd_, win::VK_CONTROL, down);
        if (keys & kAlt) win::InjectKey(hwnd_, win::VK_MENU, down);
    }

    static GestureTest*& Recorder() {
        static GestureTest* recorder = nullptr;
        return recorder;
    }
    static int RecordAction(FEventBlock* block, void*) {
        GestureTest* t = Recorder();
        if (t == nullptr) return 0;
        PostedAction action{block->action, block->space, {}};
        FEventParameter p{};
        for (int i = 0; FGetActionParameter(block->serial, i, &p) == 1; ++i) {
            ActionParameter a{p.kind, p.integer, p.real, p.object, {}};
            if (p.kind == F_EVENT_LIST) a.list = SpaceTest::Items(p.list);
            action.params.push_back(a);
        }
        t->actions_.push_back(std::move(action));
        return 0;
    }
};

} // namespace vesk::testing
