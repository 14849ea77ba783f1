// The text side of the window device's drawing contexts.
#pragma once

#include <string_view>

#include "display/devices/window/window_device.h"

namespace vesk {

// Selects the font and text colours of the current attributes into the context; false when
// the text would be smaller than 4.5 pixels.
bool PrepareTextContext(DrawingContext& dc, int kind);

// The black box of a glyph at a pixel height: the origin (y from the baseline up to the top of
// the box) and the size; (0, 0, h, h) when the metrics cannot be read.
struct GlyphBox {
    int originX, originY, width, height;
};
GlyphBox GetGlyphBox(char16_t ch, std::u16string_view face, int height);

} // namespace vesk
