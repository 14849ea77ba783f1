// Drawing calls. Coordinates are logical; devices get them truncated toward
// zero. One-pixel lines leave out their last pixel; filled shapes leave out
// their right and bottom edge.
#pragma once

#include "platform/gdi/types.h"

#include <span>

namespace vesk::gdi {

bool MoveToEx(HDC dc, int x, int y, Point* old);
bool LineTo(HDC dc, int x, int y);
Point GetCurrentPosition(HDC dc);
bool Polyline(HDC dc, std::span<const Point> points);
bool Polygon(HDC dc, std::span<const Point> points);
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
// Arcs sweep counter-clockwise as seen on the device, from the ray through
// (xs, ys) to the ray through (xe, ye).
bool Arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
bool Pie(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
bool Chord(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
// Fills every pixel of the rectangle, pen ignored.
bool FillRect(HDC dc, const Rect& rect, HBRUSH brush);
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
            std::uint32_t rop);

// Small filled shapes are written from the pixels kept for their size; off, cairo fills each
// one, for tests that compare the two. Returns the previous setting.
bool SetKeptShapes(bool on);

} // namespace vesk::gdi
