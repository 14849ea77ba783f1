// Drawing the items of a symbol through the device dispatch layer, with the attributes that an
// image or a graphic forces left alone.
#pragma once

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// The attribute locks: one bit per attribute that the graphic, a subsymbol entry, the
// highlighting, a vector image or the erase has set; the symbol's item for a set bit is not
// applied.
using AttributeLocks = unsigned;
enum ItemOverride : unsigned {
    kOverrideLineColor = 1u << 0,
    kOverrideLineType = 1u << 1,
    kOverrideLineWidth = 1u << 2,
    kOverrideMarkerColor = 1u << 3,
    kOverrideMarkerType = 1u << 4,
    kOverrideMarkerSize = 1u << 5,
    kOverrideFillColor = 1u << 6,
    kOverrideInteriorStyle = 1u << 7,
    kOverrideHatchIndex = 1u << 8,
    kOverrideTextColor = 1u << 9,
    kOverrideCharHeight = 1u << 10,
    kOverrideTextFont = 1u << 11,
    kOverrideCharOrientation = 1u << 12,
    kOverrideTextPrecision = 1u << 13,
    kOverrideCharExpansion = 1u << 14,
    kOverrideTextAlignment = 1u << 15,
    kOverrideCharSpacing = 1u << 16,
    kOverrideTextPath = 1u << 17,
    kOverrideSeparator = 1u << 18,
    kOverrideLineSpacing = 1u << 19,
};

// Draws one item: a shape with the transform, an attribute item as the device's current
// attribute unless overridden. Subsymbol and port items draw nothing here.
void DrawSymbolItem(const Record* item, const PlacementTransform& t, unsigned overrides);

// Draws the symbol's items in drawing order, each subsymbol with its own placement composed
// with t and, for a graphic, the graphic's subsymbol entries; none (a vector image) draws
// subsymbols without entries. A symbol already being drawn is not drawn again inside itself.
void DrawSymbolItems(Record* graphic, const Record* symbol, const PlacementTransform& t,
                     AttributeLocks locks);

} // namespace vesk
