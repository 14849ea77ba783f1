// How a host feeds input into windows. Input is posted into the one queue so
// it keeps its order with everything else; key state follows the messages
// as they are dispatched.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace vesk::win {

enum class MouseButton { Left, Right, Middle };

// Client coordinates of `hwnd`; the message goes to the capture window when
// there is one, otherwise to the deepest visible child under the point.
bool InjectMouseMove(Hwnd hwnd, int x, int y);
// Presses for a class with CS_DBLCLKS become DBLCLK when they follow a press
// of the same button on the same window within the double-click time and
// rectangle; the press after a double click starts afresh.
bool InjectMouseButton(Hwnd hwnd, MouseButton button, bool down, int x, int y);
// The pointer over the frame (for hosts that draw one).
bool InjectNonClientMouseMove(Hwnd hwnd, int screenX, int screenY);
// Alt, F10 and keys pressed while Alt is held go as WM_SYSKEYDOWN/UP.
bool InjectKey(Hwnd hwnd, std::uint32_t virtualKey, bool down);
bool InjectChar(Hwnd hwnd, char16_t ch);
// A new client size; sends WM_SIZE and resizes the framebuffer.
bool InjectResize(Hwnd hwnd, int clientWidth, int clientHeight);
bool InjectFocus(Hwnd hwnd, bool gained);
bool InjectClose(Hwnd hwnd); // posts WM_CLOSE

// Key state as of the message being dispatched: bit 15 set while down, bit 0
// toggles on each press.
std::int16_t GetKeyState(std::uint32_t virtualKey);
// Key state as of the latest injection.
std::int16_t GetAsyncKeyState(std::uint32_t virtualKey);

} // namespace vesk::win
