/*
 * Tests only the identifier the key type uses; any other key type passes.
 */
#include "files/text/saved_files.h"

namespace vesk {

bool HasSaveIdentifier(std::u16string_view name, long number, int keyType) {
    if (keyType == kKeyTypeName) return !name.empty();
    if (keyType == kKeyTypeNumber) return number != 0;
    return true;
}

} // namespace vesk
