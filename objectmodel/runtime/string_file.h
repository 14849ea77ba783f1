// The translation file: one text per line as "<number><tab><text>", where
// the text may hold "\n", "\t" and "\\". Blank lines and lines starting with
// "#" are skipped, and so is any line that is not of that form. The file is
// UTF-16LE with a byte-order mark, or 8-bit text (UTF-8 when valid, else
// Windows-1252).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vesk::cvo {

using StringTable = std::unordered_map<std::int32_t, std::u16string>;

// Texts longer than this are cut: the room a loaded text has always had.
inline constexpr std::size_t kMaxTextLength = 1023;

StringTable ParseStringFile(std::string_view bytes);

} // namespace vesk::cvo
