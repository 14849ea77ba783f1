// Ini files with the profile-string rules callers rely on: sections and
// keys compare ignoring case, blanks around names and values are dropped, a
// value in matching quotes loses them, results are cut to the buffer, and
// writing keeps every other line of the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::win {

// `section` nullptr lists the section names, `key` nullptr the keys of the
// section: each name ends with a zero and the list with another. Otherwise
// the value, or `defaultValue` (trailing blanks dropped; nullptr is empty)
// when the file, section or key is missing. At most size-1 units are copied
// and the result is always terminated; returns the units copied, or size-2
// for a list that did not fit. Files are read as UTF-16LE with a byte-order
// mark, else as UTF-8; "\" in the file name is taken as "/".
std::uint32_t GetPrivateProfileString(const char16_t* section, const char16_t* key,
                                      const char16_t* defaultValue, char16_t* buffer,
                                      std::uint32_t size, std::u16string_view file);
// The whole value, without a buffer limit.
std::u16string GetPrivateProfileString(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view defaultValue, std::u16string_view file);
// The value's leading decimal number (0 when it has none), or the default
// when the key is missing.
int GetPrivateProfileInt(std::u16string_view section, std::u16string_view key, int defaultValue,
                         std::u16string_view file);
// `key` nullptr deletes the section, `value` nullptr the key. A missing file
// is created (not its folder). Names and values that could not be read back
// as written (line breaks, "]" in a section, "=" in a key, an empty name)
// are refused. The file is replaced whole, never left half-written.
bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               std::u16string_view file);

} // namespace vesk::win
