// The box a label's text covers in its space.
#pragma once

#include <array>

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// The four corners of the label's text in world coordinates: lower left, lower right, upper
// right, upper left before the text's turn, measured with the property's label entries and the
// label's own.
std::array<Point, 4> ComputeLabelBoundingBox(const Record* label);

} // namespace vesk
