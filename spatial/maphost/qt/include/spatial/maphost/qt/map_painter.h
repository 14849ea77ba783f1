// Draws the map host's focus map: every feature in its renderer's colour, points in their
// markers' shapes, the selected ones over them in the selection colour.
#pragma once

#include "spatial/maphost/application.h"

class QColor;
class QPainter;
class QPointF;

namespace vesk::maphost::qt {

inline constexpr unsigned kSelectionRgb = 0x00FFFF;
inline constexpr unsigned kBackgroundRgb = 0xFFFFFF;

// The features, over the background.
void PaintMap(QPainter& painter, const Application& app);
// The selected features' marks, over what PaintMap drew.
void PaintSelection(QPainter& painter, const Application& app);
// A marker symbol's shapes centred on the pixel, in its own colours or all in `colour`, grown
// by `grow` pixels on every side.
void PaintMarker(QPainter& painter, const gis::Symbol& marker, const QPointF& at,
                 const QColor* colour = nullptr, double grow = 0);

} // namespace vesk::maphost::qt
