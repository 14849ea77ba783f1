// Draws the map host's focus map: every feature in its renderer's colour, the selected ones
// over them in the selection colour.
#pragma once

#include "spatial/maphost/application.h"

class QPainter;

namespace vesk::maphost::qt {

inline constexpr unsigned kSelectionRgb = 0x00FFFF;
inline constexpr unsigned kBackgroundRgb = 0xFFFFFF;

// The features, over the background.
void PaintMap(QPainter& painter, const Application& app);
// The selected features' marks, over what PaintMap drew.
void PaintSelection(QPainter& painter, const Application& app);

} // namespace vesk::maphost::qt
