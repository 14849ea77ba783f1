// Numbers read from texts of the object layer, whatever the process locale.
#pragma once

#include <optional>
#include <string_view>

namespace vesk::objectmodel {

// The leading decimal number of the text, with "." as the decimal point; a
// comma serves as the decimal point too when the text has no full stop. Text
// that does not start with a number gives 0.0.
double ParseLocaleDouble(std::u16string_view text);
// The same, none for the empty text.
std::optional<double> NumberOfText(std::u16string_view text);

} // namespace vesk::objectmodel
