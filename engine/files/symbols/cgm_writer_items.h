// One picture being written: its output, the offset of its coordinates and its colour map.
#pragma once

#include <array>

#include "display/colour_table.h"
#include "files/symbols/cgm_text.h"
#include "store/record.h"

namespace vesk {

struct CgmPicture {
    CgmText& out;
    double dx = 0; // added to every coordinate that is no vector
    double dy = 0;
    // Palette index to file index; -1 for a colour the picture does not use.
    std::array<int, kColorCount> fileIndex{};
};

// The item's element (nothing for kinds without one).
void WriteCgmItem(CgmPicture& picture, Record* item);

// The palette index an item of a colour kind sets; -1 for other items.
int ItemColorIndex(const Record* item);

// " (%.5f,%.5f) " per point of the chain, oldest first, offset, with `lineBreak` after every
// fifth; `open` and `close` surround each pair.
void WriteCgmPoints(CgmPicture& picture, int rel, int xAttr, int yAttr, const Record* shape,
                    std::string_view open, std::string_view close, std::string_view lineBreak);

} // namespace vesk
