// The texts the parameter file can hold, shared by its reader, its writer and FSetVeskDefault,
// so that whatever is set or read can be written and read back unchanged.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// A folder of the file (FSymbolPath, FMetafilePath) keeps at most this many units.
inline constexpr std::size_t kMaxParameterPathLength = 255;

// A unit a value may hold: no control character but tab, line feed and carriage return, and
// not U+FFFD, which is what bytes that were no text become.
bool IsParameterFileUnit(int unit);

// The string as the writer writes it: in double quotes; in single quotes when it holds a
// double quote (the file has no escapes). Nothing when it holds both, or is too long.
std::optional<std::u16string> QuoteParameterString(std::u16string_view text);

// Whether a folder setting can be written and read back as it is: valid units, no lone
// surrogate, quotable, at most kMaxParameterPathLength units.
bool IsParameterFileText(std::u16string_view text);

// Whether a character setting (FSeparator) can be written and read back as it is.
bool IsParameterFileCharacter(char16_t c);

// A folder as the reader keeps it: cut to kMaxParameterPathLength units, never inside a
// surrogate pair.
std::u16string CutParameterPath(std::u16string_view path);

} // namespace vesk
