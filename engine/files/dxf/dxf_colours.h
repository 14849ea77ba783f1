// The engine's own folding of DXF colour numbers onto a few colours.
#pragma once

namespace vesk {

struct DxfRgb {
    int red, green, blue;
};

// The colour of a DXF colour number: 0 to 255 from the table, anything else (256 "by layer" and
// above, the negative numbers of switched-off layers) black.
DxfRgb DxfColour(int number);

} // namespace vesk
