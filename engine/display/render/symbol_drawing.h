// Drawing the items of a symbol through the device dispatch layer, with the attributes that an
// image or a graphic forces left alone.
#pragma once

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// Attributes a vector image forces: a set bit means the item (or file element) for it is not
// applied.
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
};

// Draws one item: a shape with the transform, an attribute item as the device's current
// attribute unless overridden. Subsymbol and port items draw nothing here.
void DrawSymbolItem(const Record* item, const PlacementTransform& t, unsigned overrides);

// Draws the symbol's items in drawing order, each subsymbol with its own placement composed
// with t. A symbol already being drawn is not drawn again inside itself.
void DrawSymbolItems(const Record* symbol, const PlacementTransform& t, unsigned overrides);

} // namespace vesk
