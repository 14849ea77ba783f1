// How far a walk of a symbol's nested subsymbols goes, for drawing and picking alike: symbols
// drawing others several times each multiply, so a few small files can ask for more items than
// any screen shows.
#pragma once

#include <cstddef>

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// Symbols nested deeper than this are not walked.
inline constexpr std::size_t kMaxSubsymbolDepth = 64;

// The items one walk of a graphic may visit, subsymbols included.
struct SubsymbolItemBudget {
    static constexpr std::size_t kItems = 200000;
    std::size_t left = kItems;
    bool cut = false; // items were left out for want of budget

    // Takes one item; false, the walk cut, when none is left.
    bool Take() {
        if (left == 0) {
            cut = true;
            return false;
        }
        --left;
        return true;
    }
};

// Whether the symbol, carried by toDevice (symbol units to device units), would be smaller
// than a device unit each way: too small to show, so not worth expanding. A symbol without a
// box of some size is never judged so.
bool SymbolSmallerThanADeviceUnit(const Record* symbol, const PlacementTransform& toDevice);

} // namespace vesk
