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

// A rebuild of a link whose symbol is owed leaves the graphic's box and point count owed as well,
// to be traced when first read: a layout that moves both ends of a link and then bends it would
// otherwise trace the link three times for a box that nothing reads in between. The symbol, when
// built, gives them too.
inline constexpr int kOwedLinkShape = -1; // OBJGRAPH.NBPOINTS while owed

inline bool IsLinkShapeOwed(const Record* graphic) {
    return graphic != nullptr && RecGetInt(graphic, A_OBJGRAPH_NBPOINTS) == kOwedLinkShape;
}

// Leaves the box and point count of the graphic, whose link symbol is owed, to be traced when
// first read; the display's index hears of the change now.
void OweLinkShape(Record* graphic);

// Traces the graphic's box and point count when they are owed; nothing otherwise. Every reader of
// a graphic's box or point count calls it first.
void SettleGraphicShape(const Record* graphic);

// Builds the symbols owed in the space that its scale shapes, or every symbol owed in every space
// when null: before the space's scale or a default its drawing reads changes, so that each comes
// out as it would have at creation.
void BuildOwedLinkSymbols(Record* space);

// Whether the space's next change of scale must first build the graphic's owed symbol (the one
// test BuildOwedLinkSymbols makes of each graphic of the space), for a caller that walks the
// space's graphics anyway and builds them itself: `every` is ScaleShapesEveryOwedSymbol().
bool ScaleShapesOwedSymbol(const Record* graphic, bool every);
bool ScaleShapesEveryOwedSymbol();

} // namespace vesk
