// Graphic objects (OBJGRAPH) of elements: one per space in which an element is shown.
#pragma once

#include "store/record.h"

namespace vesk {

// Copy modes of CreateGraphicObject: the full copy takes every effect entry, the labels and
// the selection mark; any other mode only the object's own entries.
inline constexpr int kGraphicCopyFull = 2079;

// A new graphic of the same element in the space, status 2, with the source's positions, box
// and contour coefficient, and its effect entries with pending states committed (entries
// pending removal left out). The symbol is left to the caller.
Record* CreateGraphicObject(Record* graphic, Record* space, int mode);

// Deletes the graphic with its entries, labels and selection mark and, for the kinds whose
// symbol is built per graphic (links, patterns, rerouters, poles, relaters), that symbol; a
// port's symbol only when no other graphic shares it.
void DeleteGraphicObject(Record* graphic);

// A copy of a label (TEXTEGRAPH) in another graphic: same texts, position, orientation,
// property links and attribute entries; hidden off screen when the template is hidden.
Record* CreateLabelGraphic(Record* label, Record* graphic);

// Re-places a label on its graphic. (For now the label keeps the place it has.)
void PlaceLabelText(Record* label);

} // namespace vesk
