// The font object: fonts numbered as the engine's font table numbers them, so the number a page
// stores in a text font effect is the engine's. Numbers run from 1 to the count, the filled
// slots from the first; a name and its number are each other's inverse over that range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::designer {

class FontObject {
  public:
    std::int32_t FontCount() const;
    // FormsErrorCode::OutOfRange outside 1 to FontCount.
    std::u16string FontName(std::int32_t number) const;
    // -1 for a name the table does not hold (compared exactly).
    std::int32_t FontIndex(std::u16string_view name) const;
    // As FontIndex, but an empty or unknown name is an error (FormsErrorCode::NotFound), never
    // a number to store.
    std::int32_t FontNumber(std::u16string_view name) const;
};

} // namespace vesk::designer
