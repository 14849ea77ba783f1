// The engine's windows as far as events need them: the window class, the hidden engine window
// that receives engine actions without a window of their own, the engine message, the window
// procedure that turns it back into an event, and the reference numbers of engine windows.
#pragma once

#include <cstdint>

#include "platform/win/types.h"
#include "vesk/types.h"

namespace vesk {

// The window message that announces an engine action (engine default 1184): WM_USER, 1024,
// unless changed.
inline constexpr std::uint32_t kDefaultEngineMessage = 1024;
std::uint32_t GetEngineMessageNumber();
void SetEngineMessageNumber(std::uint32_t message);

// Registers the engine window class and creates the hidden engine window; the engine message
// becomes 1024 again. Called when the engine opens; a second call does nothing.
void InitEngineWindowClass();
// Destroys the hidden engine window, which drops every message still queued for it, and
// unregisters the class. Called when the engine closes; nothing when not set up.
void CloseEngineWindowClass();

win::Hwnd GetHiddenEngineWindow();

// Engine windows by reference number (1 to 99), kept in the window device's window table
// (display/devices/window_table.cpp); the number of a handle is a map lookup.
inline constexpr int kMaxEngineWindows = 100;
void SetEngineWindowHandle(int number, win::Hwnd hwnd);
win::Hwnd GetEngineWindowHandle(int number);
// The reference number of a window handle, -1 for the hidden window and unknown windows.
int GetEngineWindowNumber(win::Hwnd hwnd);

// The reference number of the engine window last activated; -1 when it is no engine window.
int GetActiveEngineWindow();
void SetActiveEngineWindow(int number);

// Posts the engine message with the code and the serial number to the window of that
// reference number, or to the hidden engine window for -1 (and for a number without a
// window). False when nothing could be posted.
bool PostEngineMessage(int window_number, int code, std::int32_t serial);

// The window procedure of the engine's windows. Builds the event of an engine message and
// hands it to the dispatcher; other messages get the default processing.
win::LResult EngineWindowProcedure(win::Hwnd hwnd, std::uint32_t message, win::WParam w,
                                   win::LParam l);

// Fills an event block for a message: an engine action for the engine message, no event
// (kind 0) for anything else.
void AnalyseWindowMessage(FEventBlock* block, std::uint32_t message, win::Hwnd hwnd, win::WParam w,
                          win::LParam l);

} // namespace vesk
