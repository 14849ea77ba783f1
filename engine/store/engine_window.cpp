/*
 * Announces engine actions as window messages that carry an action code and a serial number. Setup
 * registers the window class and then creates a hidden window of that class; teardown takes them
 * down in reverse. Posting reads the current message number and uses the hidden window when the
 * numbered one has no live window.
 */
#include "store/engine_window.h"

#include <new>

#include "display/interaction/window_events.h"
#include "platform/win/message_queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"
#include "store/call_frame.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr char16_t kClassName[] = u"VeskV6";
// Vertical and horizontal redraw, double clicks, byte-aligned window.
constexpr std::uint32_t kClassStyle = 0x200B;

std::uint32_t g_engine_message = kDefaultEngineMessage;
win::Hwnd g_hidden_window = 0;
bool g_class_registered = false;
int g_active_window = -1;

} // namespace

std::uint32_t GetEngineMessageNumber() {
    return g_engine_message;
}

void SetEngineMessageNumber(std::uint32_t message) {
    g_engine_message = message;
}

void InitEngineWindowClass() {
    // These two are reset on every call, even when the class and the hidden window already exist.
    g_engine_message = kDefaultEngineMessage;
    g_active_window = -1;
    if (!g_class_registered) {
        win::WndClass cls;
        cls.style = kClassStyle;
        cls.proc = &VeskWindowProc;
        cls.cursor = win::IDC_ARROW;
        cls.name = kClassName;
        g_class_registered = win::RegisterClass(cls) != 0;
    }
    // A handle whose window is already gone counts as none, so a later call creates the window
    // again.
    if (g_hidden_window == 0 || !win::IsWindow(g_hidden_window))
        g_hidden_window = win::CreateWindowEx(0, kClassName, u"", 0, 0, 0, 0, 0, 0);
}

void CloseEngineWindowClass() {
    ForgetLastLocatedSpace();
    ForgetCursorWindow();
    ResetMouseKeyState();
    // The window goes before its class, since Windows refuses to unregister a class that still has
    // windows.
    if (g_hidden_window != 0) win::DestroyWindow(g_hidden_window);
    g_hidden_window = 0;
    if (g_class_registered) win::UnregisterClass(kClassName);
    g_class_registered = false;
}

win::Hwnd GetHiddenEngineWindow() {
    return g_hidden_window;
}

int GetActiveEngineWindow() {
    return g_active_window;
}

void SetActiveEngineWindow(int number) {
    g_active_window = number;
}

bool PostEngineMessage(int window_number, int code, std::int32_t serial) {
    win::Hwnd target = GetEngineWindowHandle(window_number);
    if (target == 0 || !win::IsWindow(target)) target = g_hidden_window;
    if (target == 0) return false;
    return win::PostMessage(target, g_engine_message, static_cast<win::WParam>(code),
                            static_cast<win::LParam>(serial));
}

} // namespace vesk
