// Graphics owed to the default space. A node or link made by FCreateNode or FCreateLink in a
// net that only the default space shows, while nothing has asked that space about its graphics
// yet, gets no graphic there at once: a line in a list of owed graphics says how to make it.
// A read or change of the object's own chain of graphics, of a space's or a symbol's, the going
// of the space or symbol, and any export that might change what an owed graphic is made from,
// make every owed graphic, in the order they were owed, as the creation would have made it
// (see record.h). An object that goes takes its owed graphic with it unmade. A net built and
// never displayed keeps its objects without them.
#pragma once

#include <cstddef>

#include "store/record.h"

namespace vesk {

// Owes the default space's graphic of the new node (with its symbol, null for none) or link,
// when the export may and the net allows it; false when the caller must make the graphics.
bool OweNodeGraphic(Record* common, Record* symbol);
bool OweLinkGraphic(Record* common);

// Called where the link's symbol would be deferred: true, and the symbol is deferred when the
// graphic is made, when the link's graphic is owed.
bool OweLinkSymbol(Record* common);

// Makes every owed graphic (installed as the store's maker).
void MakeOwedGraphics();

// Whether the object's graphic in the default space is still owed (made fresh when it comes).
bool IsGraphicOwed(const Record* common);

// For an object that is going: its owed graphic, never drawn, goes with it unmade, as a graphic
// never drawn would go with it.
void ForgetOwedGraphic(Record* common);

// Forgets the owed graphics, for a close that deletes every object next.
void DropOwedGraphics();

// Tests compare what owed and at-once graphics give: false makes every graphic at once.
void SetGraphicsOwing(bool on);

// Bytes the list of owed graphics takes.
std::size_t OwedGraphicsBytes();

} // namespace vesk
