// The symbol a drawing is drawn with, and the one way into it for every edit of its items.
#pragma once

#include "store/record.h"

namespace vesk {

// The symbol of the drawing's graphic in the default space (of its first graphic when it has
// none there); null when it has no graphic.
Record* GetDrawingSymbol(Record* drawing);

// The symbol an edit of the drawing's items may change. A symbol that something else may
// draw (one found by name, or drawn by another graphic or a subsymbol) is first copied, and the
// drawing's graphics move to the copy, so that no other picture changes with the edit.
Record* DrawingSymbolForEdit(Record* drawing);

// Every displayed graphic of the drawing (its common record) becomes modified.
void MarkDrawingGraphicsModified(Record* common);

// The drawing's graphics outside the default space are drawn again whole, and copies of them
// drawing `oldLook` are left to the next display pass, which erases them and deletes them; the
// symbol goes at once when no copy draws it.
void EraseWithOldLook(Record* common, Record* oldLook);

// After a finished edit: the symbol is the drawing's own and no longer found by name.
void EndDrawingSymbolEdit(Record* symbol);

} // namespace vesk
