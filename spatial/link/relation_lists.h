// The lists kept in a graphic's user data: items joined by a one-character separator, such as
// 17-230-4. Items compare ignoring ASCII case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::spatial::link {

// Each separator ends an item (empty items included); the rest after the last one is an item
// only when it is not empty. The empty text gives none.
std::vector<std::u16string_view> SplitList(std::u16string_view list, char16_t sep);
// The list equals the value, begins with value+sep, ends with sep+value or holds sep+value+sep.
bool IsMember(std::u16string_view list, std::u16string_view value, char16_t sep);
// The 1-based position of the first item equal to the value; 0 when none.
std::size_t PositionOf(std::u16string_view list, std::u16string_view value, char16_t sep);
// One more than the number of separators (so the empty text counts 1).
std::size_t CountItems(std::u16string_view list, char16_t sep);
// Appends sep and a copy of the last item until the list counts n items.
std::u16string ExtendList(std::u16string_view list, std::size_t n, char16_t sep);
bool SameText(std::u16string_view a, std::u16string_view b);

// A number read the way the lists were always read: leading blanks skipped, reading stops at
// the first character that cannot continue a decimal number, rounded to the nearest whole
// number. nullopt when no digit was read or the value lies outside 32 bits.
std::optional<std::int32_t> ReadWholeNumber(std::u16string_view text);

std::u16string DecimalText(std::int64_t n);

} // namespace vesk::spatial::link
