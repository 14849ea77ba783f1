// Boxes of symbols and of the texts in them.
#pragma once

#include <string_view>

#include "display/text_extent.h"
#include "graph/geometry.h"
#include "store/record.h"

namespace vesk {

// A box that takes no point yet: minimum at the largest double, maximum at its negative.
Box EmptyBox();
bool IsEmptyBox(const Box& box);
void GrowBox(Box& box, double x, double y);
void GrowBox(Box& box, const Box& other);

// The text's box placed at the anchor.
Box TextBoundingBox(Point anchor, std::u16string_view text, const TextAttributes& attributes);

// The text attributes every measure starts from: the engine's defaults.
TextAttributes DefaultTextAttributes();

// The box of the symbol of that name; loading it for the query (from its symbol or DXF file)
// when it is not in memory, and deleting it again. DBL_MAX four times when only the default
// symbol comes back.
Box GetSymbolBounds(const char16_t* name);

// The box of the subsymbol's symbol carried by its placement (rotation and scale, then the
// anchor).
Box PlacedSymbolBox(const Box& box, double x, double y, double ro, double teta);

// The symbol's box as a start for growing it: empty when it is a single point (none yet).
Box SymbolBoxToGrow(const Record* symbol);
// Stores the box in the symbol, (0, 0, 0, 0) when empty.
void StoreSymbolBox(Record* symbol, Box box);

// Grows the box by the drawable item alone: texts are measured with the engine's defaults and
// the element's own text entries, markers as points.
void GrowBoxByItem(Box& box, Record* item, const Record* element);

// Recomputes and stores the symbol's box from its items; texts are measured with the
// element's own text entries when an element (a graphic) is given. (0, 0, 0, 0) when no item
// counts.
void ComputeSymbolBounds(const Record* element, Record* symbol);

} // namespace vesk
