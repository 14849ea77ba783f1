// Measuring texts for the engine's bounding boxes, with the text attributes the measure uses.
#pragma once

#include <array>
#include <string_view>

#include "store/record.h"

namespace vesk {

// The text part of the current drawing attributes.
struct TextAttributes {
    int color = 0;
    double size = 1.0;
    int font = 0;
    double angle = 0; // radians, counter-clockwise
    int precision = 0;
    double expansion = 1.0;
    int horizontal = 1; // 1 left, 2 centre, 3 right
    int vertical = 4;   // 2 top, 3 half, 4 bottom
    double spacing = 0;
    int path = 0;
    char16_t separator = 0;
    double interline = 0;
};

struct TextCorner {
    double x = 0, y = 0;
};

// The four corners of the text relative to its anchor, in symbol units: (xmin, ymin),
// (xmax, ymin), (xmax, ymax), (xmin, ymax), turned by the angle for precisions 0 and 2. The
// text is measured at 14 pixels on a memory device and scaled by size / 14.
std::array<TextCorner, 4> GetTextExtent(std::u16string_view text, const TextAttributes& a);
// The same in the world units of a space drawn in its window: a pixel is -1/C world units of
// its window-number record, and the text is measured at the pixel height it is drawn at (the
// size times the point zoom for precision 0, times the label zoom over the pixel size
// otherwise). Without a space, or before its first drawing, as above.
std::array<TextCorner, 4> GetTextExtent(std::u16string_view text, const TextAttributes& a,
                                        const Record* space);

// Overrides the attributes with the graphic's own entries of the text codes (text colour,
// size, font, angle, precision, expansion, alignment, spacing, path, separator, interline).
void ApplyTextAttributeEntries(const Record* graphic, TextAttributes& a);

} // namespace vesk
