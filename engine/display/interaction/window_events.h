// What the window procedure needs beyond the window device: locating an event in a space, the
// cursor a tool set, the mouse and keyboard state word, and scrolling a window's spaces.
#pragma once

#include <cstdint>

#include "platform/win/types.h"
#include "store/record.h"
#include "vesk/types.h"

namespace vesk {

// Fills the block's window number, space or net and world position: an engine action from its
// event record; a timer tick from the space whose first window it came to; anything else from
// the displayed space whose backing holds the pixel (while the window holds the capture, the
// space last located in it when none does).
void LocateEventInSpace(FEventBlock* block, win::Hwnd hwnd, bool capture, int pixelX, int pixelY);
// Forgets the last located space (engine close, or the space going away).
void ForgetLastLocatedSpace();

// Makes the cursor resource (low 16 bits of the number; the arrow for 0) current and the window
// the cursor window, whose set-cursor messages then keep it.
void SetEngineCursor(win::Hwnd hwnd, int cursor);
win::Hwnd GetCursorWindow();
void ForgetCursorWindow();

// The engine-wide mouse and keyboard state word: 1 Shift, 2 Ctrl, 4 Alt, 16 left, 32 middle and
// 64 right button held.
int GetMouseKeyState();
void ResetMouseKeyState();

// Scroll handling of an engine window's displayed spaces: the new client size, or a scroll
// request of a bar (win::SB_HORZ or win::SB_VERT).
void ScrollWindowToSize(int number, win::Hwnd hwnd);
void ScrollWindowBar(int number, win::Hwnd hwnd, int bar, std::uint32_t request, int thumb);

// The object at a world point of a space: the picker behind FGetObjectAtPoint.
FPickResult FindObjectAtPoint(Record* space, double x, double y);
FPickResult EmptyPickResult();

} // namespace vesk
