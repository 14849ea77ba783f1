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

// A copy of a label (TEXTEGRAPH) in another graphic: position, orientation, property links and
// attribute entries, the text its property's label mode chooses; hidden off screen when the
// template is hidden.
Record* CreateLabelGraphic(Record* label, Record* graphic);

// The labels of a label text (TEXTEVAR): one in every graphic of its element (of the element's
// child of the property's label host, when it has one) that is not obsolete, placed at the
// property's attachment point, with the text and status of the property's label mode.
void CreateValueLabelGraphics(Record* text);

// Places a label on its graphic: at the label port of the property's attachment number in the
// element's own coordinates, or beside a link's middle segment.
void PlaceLabelText(Record* label);

} // namespace vesk
