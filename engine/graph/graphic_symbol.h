// The symbol a graphic draws. A link's graphic gets its symbol when something first needs it
// (drawing, picking, a query, a move): until then it holds only its box and point count, which
// keeps a million links from carrying eight records each that may never be read.
#pragma once

#include "store/record.h"

namespace vesk {

// Whether the graphic is a link's whose symbol is owed: it has none yet and is not obsolete.
bool IsLinkSymbolPending(const Record* graphic);

// The graphic's symbol, built first when it is owed. Null when the graphic has none.
Record* GraphicSymbol(const Record* graphic);

// The symbol as it stands, without building an owed one: for callers that free or name it,
// since an owed link symbol holds nothing to free and no name.
Record* BuiltGraphicSymbol(const Record* graphic);

// Builds every symbol owed in the space, or in every space when null: before the space's scale
// or a default its drawing reads changes, so that each comes out as it would have at creation.
void BuildOwedLinkSymbols(Record* space);

} // namespace vesk
