// Where an item stands among its symbol's items, counted in drawing order from 1.
#pragma once

#include "store/record.h"

namespace vesk {

// Among the items that are not attribute items; -1 when the item is not in a symbol.
int GetDrawableItemOrdinal(const Record* item);
// Among the items of its own kind; -1 when the item is not in a symbol.
int GetItemOrdinalOfKind(const Record* item);
// The number of subsymbol items up to and including this one; 0 when not in a symbol.
int GetSubsymbolItemOrdinal(const Record* item);

} // namespace vesk
