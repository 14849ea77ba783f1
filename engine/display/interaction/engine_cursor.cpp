// The cursor a tool sets, kept by the window it was set for until the pointer leaves into the
// non-client area.
#include "display/interaction/window_events.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vesk {
namespace {

win::Hwnd g_cursor_window = 0;

} // namespace

void SetEngineCursor(win::Hwnd hwnd, int cursor) {
    const int id = cursor == 0 ? win::IDC_ARROW : (cursor & 0xFFFF);
    win::SetCursor(win::LoadCursor(id));
    g_cursor_window = hwnd;
}

win::Hwnd GetCursorWindow() {
    return g_cursor_window;
}

void ForgetCursorWindow() {
    g_cursor_window = 0;
}

} // namespace vesk
