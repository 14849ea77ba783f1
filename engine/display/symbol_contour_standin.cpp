// Stand-in until symbol boundaries cut segments: no symbol has a boundary here, so every
// segment keeps its start.
#include "display/symbol_contour.h"

namespace vesk {

Point GetSymbolContourPoint(const Record*, Point p, Point, int& flag) {
    flag = 0;
    return p;
}

} // namespace vesk
