// Measuring texts for the engine's bounding boxes, with the text attributes the measure uses.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/gdi/text.h"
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

// The font of a font-table index at a pixel height, as texts are drawn and measured with it:
// the rotating precisions (0, 2) take the height as asked (at least 1) and the width of the
// expansion; the others the listed size nearest to the height held to 1..39 (the height itself
// for a font without listed sizes). Face "Arial" for a free index; no escapement.
gdi::LogFont TextFont(int index, double pixels, int precision, double expansion);

// The lines of a text split at every separator (0: one line).
std::vector<std::u16string_view> SplitTextLines(std::u16string_view text, char16_t separator);

// Overrides the attributes with the graphic's own entries of the text codes (text colour,
// size, font, angle, precision, expansion, alignment, spacing, path, separator, interline).
// Sets the attribute of one text code (colour, size, font, angle in degrees, precision,
// expansion, alignment, spacing, path, separator, interline); other codes change nothing.
void SetTextAttributeByCode(TextAttributes& a, int code, int intValue, double doubleValue);
void ApplyTextAttributeEntries(const Record* graphic, TextAttributes& a);

} // namespace vesk
