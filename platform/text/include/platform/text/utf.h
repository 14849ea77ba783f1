// UTF-16 strings and their conversions: UTF-8 at the operating-system
// boundary, 8-bit text read from files. Invalid input never fails: each
// ill-formed piece becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace vesk::text {

inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

// UTF-8 to UTF-16. Each maximal ill-formed subsequence (bad lead byte,
// truncated sequence, overlong form, encoded surrogate, beyond U+10FFFF)
// becomes one U+FFFD.
std::u16string FromUtf8(std::string_view utf8);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view utf16);

// True when the bytes are well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view bytes);

// Windows-1252, one unit per byte; its five undefined bytes (81 8D 8F 90 9D)
// map to the C1 controls of the same value, as Windows does.
std::u16string FromWindows1252(std::string_view bytes);

// UTF-16 to Windows-1252; false, with out holding the bytes up to it, at the first unit the
// code page has no byte for (its five undefined bytes included).
bool ToWindows1252(std::u16string_view text, std::string& out);

// 8-bit text: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
std::u16string FromEightBit(std::string_view bytes);

// Replaces every lone surrogate by U+FFFD; pairs are kept.
std::u16string ReplaceLoneSurrogates(std::u16string_view utf16);

} // namespace vesk::text
