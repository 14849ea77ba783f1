// Where view windows go: the cascade of child windows in a host window, the
// area that tiling fills, and the boxes of the three arrangements. Pure
// arithmetic on integers, every division rounded toward zero.
#pragma once

#include "platform/win/types.h"

#include <optional>
#include <vector>

namespace vesk::objectmodel {

// A window's left, top, width and height.
struct WindowBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowBox&, const WindowBox&) = default;
};

// The arrangements, numbered as the tiling commands number them.
enum class TileMode { Horizontally = 1, Vertically = 2, Cascade = 3 };

// The box of the k-th child window (from 0) cascaded in a parent whose
// normal rectangle is given: five steps down and right, each further group
// of five shifted by one step.
WindowBox CascadeChildBox(const win::Rect& parent, int k);

// The tile area when none was set: the whole screen above a 28-pixel task
// bar, or the largest free band beside the application's main window (the
// right half of the screen when that window covers most of it).
WindowBox DefaultTileArea(int screenWidth, int screenHeight,
                          const std::optional<win::Rect>& mainWindow);

// The boxes of n windows arranged in the area, in the windows' order.
std::vector<WindowBox> TileBoxes(TileMode mode, int n, const WindowBox& area);

} // namespace vesk::objectmodel
