// Splitting, escaping and trimming of the object layer's texts. The split
// functions append to the list and never clear it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel {

using StringList = std::vector<std::u16string>;

// Space, tab, line feed, vertical tab, form feed and carriage return.
bool IsBlank(char16_t c);
std::u16string_view TrimBlanks(std::u16string_view text);
std::u16string_view TrimLeadingBlanks(std::u16string_view text);

// Splits at every separator not preceded by a backslash; such a backslash is
// dropped. With maxCount n > 0 at most n parts are made, the last holding the
// rest unchanged; 0 or below means no limit. Empty parts are kept. Returns
// the number of parts appended.
int SplitStringByChar(StringList& out, std::u16string_view text, char16_t separator, int maxCount);

// The same at a separator text (never empty), without escapes.
int SplitStringBySeparator(StringList& out, std::u16string_view text, std::u16string_view separator,
                           int maxCount);

// A backslash put before every separator, so that SplitStringByChar gives the
// text back as one part.
std::u16string EscapeSeparator(std::u16string_view text, char16_t separator);

// Trims the blanks of every element in place.
void TrimStrings(StringList& list);

} // namespace vesk::objectmodel
