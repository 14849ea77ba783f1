// Projecting a space's world window onto the pixels of its engine window, and converting
// between pixels and world points with the coefficients the projection leaves.
#pragma once

#include "display/spaces/space_slots.h"
#include "store/record.h"

namespace vesk {

struct WindowGeometry {
    SpaceRect projection{}; // P
    SpaceRect area{};       // E, fractions or pixels
    int width = 0;          // client size
    int height = 0;
};

// pixel x = a·x + b + left, pixel y = c·y + d + top; the clip rectangle in window pixels.
struct Projection {
    double a = 0, b = 0, c = 0, d = 0;
    int left = 0, top = 0, width = 0, height = 0;
};

// False when the world window or the drawing area is empty, so nothing can be projected.
bool ComputeProjection(const SpaceRect& world, const SpaceRect& viewport,
                       const WindowGeometry& window, Projection* out);

// E as fractions of the client size: a side given in pixels (max above 1) is divided by it.
SpaceRect NormalisedDisplayArea(const SpaceRect& area, int width, int height);

// Projects the space on its window, keeps the coefficients in its window-number record, makes
// its backing when it has none and sets the device transform. Nothing without a window.
void BeginWindowDrawing(Record* space);

// A space whose window has no backing yet (never drawn) gets the coefficients alone, as its
// labels are measured by them; its first drawing makes the backing. False, and nothing done,
// for a space without a window or one drawn before.
bool ProjectBeforeFirstDrawing(Record* space);

// The space's window-number record, null when it has none.
Record* SpaceWindowRecord(const Record* space);
// The record's window has a backing, so the coefficients are valid.
bool HasProjection(const Record* windowRecord);

inline constexpr int kPixelToPoint = 3008;
inline constexpr int kPointToPixel = 3009;
// Converts point[0], point[1] in place; false (nothing changed) without a backing.
bool ConvertSpaceCoordinates(const Record* space, double* point, int mode);

// Resize modes: the sides of the world window kept fixed.
inline constexpr int kKeepLeftBottom = 32;
inline constexpr int kKeepLeftTop = 34;
inline constexpr int kKeepRightBottom = 12;
inline constexpr int kKeepRightTop = 14;
inline constexpr int kKeepCentre = 2094;
bool IsResizeMode(int mode);

} // namespace vesk
