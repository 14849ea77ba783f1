// Where the MDI frame puts its child windows when they are arranged, in the client area's
// units. Sizes that do not divide evenly give the remainder to the last window.
#pragma once

#include <vector>

#include "platform/forms/units.h"

namespace vesk::forms {

// Stacked one above another, each as wide as the client area.
std::vector<Rect> TileHorizontally(const Rect& client, int count);
// Side by side, each as tall as the client area.
std::vector<Rect> TileVertically(const Rect& client, int count);
// Each offset down and right by `step` from the one before, three quarters of the client area;
// the cascade starts again from the corner when the next window would leave the area.
std::vector<Rect> Cascade(const Rect& client, int count, int step);

} // namespace vesk::forms
