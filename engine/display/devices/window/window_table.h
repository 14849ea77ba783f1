// The window device's tables: one entry per window reference number (0 to 99), the saved
// procedures of adopted host windows, the backings of the spaces shown in windows, and the
// map from a window handle back to its reference number.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/types.h"
#include "platform/win/types.h"

namespace vesk {

inline constexpr int kWindowTableSize = 100;

struct WindowEntry {
    double worldBox[4] = {};                 // projection box: xmin, xmax, ymin, ymax
    double displayArea[4] = {0, 1, 0, 1};    // effective display area: xmin, xmax, ymin, ymax
    int x = 0, y = 0, width = 0, height = 0; // client position and size in pixels
    win::Hwnd hwnd = 0;
    win::Point clientOrigin; // screen position of the client origin
    int clipLeft = 0, clipTop = 0, clipWidth = 0, clipHeight = 0;
    int background = 7;
    bool adopted = false;
    // Set once the entry had a window; until then no refresh rectangle is kept for it.
    bool created = false;
    // Remaining ticks of the window's timer 1 (0xFFFFFFFF: for ever).
    std::uint32_t timerTicks = 0;
    // The backing-table entries of the spaces shown in the window.
    std::vector<int> backings;
};

// The entry of a reference number, null outside 0..99.
WindowEntry* FindWindowEntry(int number);

// The previous procedure of an adopted window, the system's default procedure otherwise;
// null outside 0..99.
win::WndProc GetSavedWindowProc(int number);
void SetSavedWindowProc(int number, win::WndProc proc);

// A space's off-screen bitmap and where it sits in the window's client area.
struct Backing {
    int width = 0, height = 0;
    int x = 0, y = 0;
    gdi::HBITMAP bitmap = 0;
};

struct BackingEntry {
    bool inUse = false;
    int window = -1; // reference number of the window the backing is shown in
    const void* numfen = nullptr;
    Backing backing;
    // The refresh rectangle in window pixels, inclusive, within the backing; all -1 when empty.
    bool empty = true;
    int left = -1, top = -1, right = -1, bottom = -1;
    // The whole backing is to be repainted; no rectangle is tracked.
    bool whole = false;
};

// Takes the lowest free entry from 1 (the table grows when none is free) and returns its index.
int AllocateBackingEntry();
// The entry in use at that index, else null.
BackingEntry* FindBackingEntry(int index);
// Frees the entry (not its bitmap).
void FreeBackingEntry(int index);
int CountBackingsInUse();

// Every entry back to its state at engine open; the map emptied, backings forgotten.
void ResetWindowTables();

} // namespace vesk
