// WAITING FOR ITS OWNER (the window device): the least of the window table, the backings and
// the device services that spaces and projection call. Each keeps the owner's name; the
// window device's own versions replace this file without touching the callers.
#pragma once

#include <array>
#include <string_view>

#include "display/spaces/space_slots.h"
#include "graph/transform.h"
#include "platform/win/types.h"
#include "store/record.h"

namespace vesk {

// One entry per window reference number, 0 to 99.
struct DeviceWindow {
    win::Hwnd hwnd = 0;
    bool adopted = false;
    win::WndProc savedProcedure = nullptr; // the host's procedure of an adopted window
    SpaceRect projection{};                // P; all 0 when not given
    SpaceRect area{0, 1, 0, 1};            // E
    int x = 0, y = 0;                      // screen position of the client area
    int width = 0, height = 0;             // client size
    int background = kDefaultBackgroundColor;
    std::array<int, 4> clip{}; // left, top, width, height of the last projection
};

struct WindowBacking {
    Record* windowRecord = nullptr;
    int left = 0, top = 0, width = 0, height = 0;
    int color = -1; // the colour it was last filled with
    int fills = 0;
};

// The entry of a reference number, null outside 0..99.
DeviceWindow* GetDeviceWindow(int number);

// Creates the engine window of the number, or adopts `adopt` when not 0. Nothing when the
// number already has a window. False when no window could be made or adopted.
bool CreateDeviceWindow(const SpaceRect& projection, const SpaceRect& area, int x, int y, int width,
                        int height, std::u16string_view title, win::Hwnd adopt, int number,
                        int background, win::Hwnd parent);
// Destroys the window of the number, or gives an adopted one its procedure back.
void DestroyEngineWindow(int number);

// Makes the backing of a window-number record over the clip rectangle of its window, filled
// with the colour; SSWIN takes its entry.
void CreateWindowBacking(Record* windowRecord, int color);
// The backing of an entry, null when there is none.
const WindowBacking* GetWindowBacking(int entry);
void ReleaseWindowBacking(Record* windowRecord);
void FillWindowBacking(Record* windowRecord, int color);
// Fills the backing of the space's window with the space's background colour.
void ClearSpaceBackground(Record* space);
// Frees the backing of the space's window (engine close).
void ReleaseSpaceDisplay(Record* space);
void RefreshEngineWindow(int number, int color);
int GetWindowBackgroundColor(int number);

void GetDeviceScreenSize(int* width, int* height);
// The reference number of the engine window last activated, 0 for none.
int GetActiveEngineWindow();
void SetActiveEngineWindow(int number);
// The transform from world coordinates to the pixels of the backing being drawn.
void SetDeviceTransform(const PlacementTransform& transform);
const PlacementTransform& GetDeviceTransform();

// The window-device part of resizing a space with its window: new client size, released
// backing, new world window for a mode (0 for none), projection again.
void ResizeDeviceWindow(Record* space, int mode);

// Every window entry and backing forgotten (engine open and close, after the windows went).
void ResetDeviceWindows();

} // namespace vesk
