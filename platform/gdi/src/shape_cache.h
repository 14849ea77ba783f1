// Small filled shapes kept as the pixel runs cairo fills for them. Without antialiasing cairo
// fills the same pixels for a path moved by whole pixels, so a shape made once for a box size
// serves every box of that size.
#pragma once

#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;

namespace vesk::gdi::detail {

// A run of filled pixels, relative to the top left of the shape's box.
struct PixelRun {
    std::int16_t y, x0, x1; // x1 excluded
};

// Boxes up to this many pixels across are kept.
inline constexpr int kMaxKeptShapeSide = 64;

// Draws the path of a shape whose box is (left, top, right, bottom).
using BoxPathFn = void (*)(cairo_t* cr, int left, int top, int right, int bottom);

// The runs cairo fills for the shape's path in a box of that size (1 to kMaxKeptShapeSide
// each way), made by `path` the first time; `kind` tells shapes of different paths apart.
const std::vector<PixelRun>& KeptShapeRuns(int kind, int width, int height, bool winding,
                                           BoxPathFn path);

} // namespace vesk::gdi::detail
