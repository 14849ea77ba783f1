#include "graph/drawings/item_ordinals.h"

#include "graph/drawings/symbol_items.h"
#include "store/store.h"

namespace vesk {
namespace {

// Counts the items that pass up to and including this one, in drawing order (the chain's
// oldest first); `missing` when the item is not met.
template <class Counts> int Ordinal(const Record* item, Counts counts, int missing) {
    Record* symbol = item != nullptr ? RecGetOwner(R_FIGURINE_ITEM, item) : nullptr;
    if (symbol == nullptr) return missing;
    int n = 0;
    for (Record* i = RecLastMember(R_FIGURINE_ITEM, symbol); i != nullptr && i != symbol;
         i = RecPrevMember(R_FIGURINE_ITEM, i)) {
        if (counts(i)) ++n;
        if (i == item) return n;
    }
    return missing;
}

int CodeOf(const Record* item) {
    return RecGetInt(item, A_ITEM_CODE);
}

} // namespace

int GetDrawableItemOrdinal(const Record* item) {
    return Ordinal(
        item, [](const Record* i) { return !IsAttributeItemCode(CodeOf(i)); }, -1);
}

int GetItemOrdinalOfKind(const Record* item) {
    if (item == nullptr) return -1;
    const int code = CodeOf(item);
    return Ordinal(
        item, [code](const Record* i) { return CodeOf(i) == code; }, -1);
}

int GetSubsymbolItemOrdinal(const Record* item) {
    return Ordinal(
        item, [](const Record* i) { return CodeOf(i) == kItemSubsymbol; }, 0);
}

} // namespace vesk
