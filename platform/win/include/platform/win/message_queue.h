// The one first-in-first-out queue of posted messages for every window of
// the thread, sending, and the pump.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace vesk::win {

struct Message {
    Hwnd hwnd = 0;
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    std::uint32_t time = 0;
    Point pt; // pointer position in screen coordinates when posted
};

// Queues the message behind everything already posted. Fails for a stale
// window. hwnd 0 posts a thread message that the pump hands to no window.
bool PostMessage(Hwnd hwnd, std::uint32_t msg, WParam w, LParam l);
void PostQuitMessage(int exitCode);
// Calls the window's procedure at once; 0 for a stale window.
LResult SendMessage(Hwnd hwnd, std::uint32_t msg, WParam w, LParam l);

// Takes the next message in Win32 order: posted first, then WM_PAINT for a
// window with an update region, then WM_TIMER for a due timer. With remove
// false the message stays (paint and timer are made anew each time).
bool PeekMessage(Message* out, bool remove);
LResult DispatchMessage(const Message& msg);

// Dispatches until nothing is left or WM_QUIT is reached; returns the number
// of messages dispatched.
int Pump();
// Posted messages waiting, or a paint pending, or a timer due now.
bool HasPendingWork();

// Time and pointer position of the message being dispatched.
std::uint32_t GetMessageTime();
std::uint32_t GetMessagePos(); // x in the low, y in the high 16 bits

} // namespace vesk::win
