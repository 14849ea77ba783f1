// Whole numbers read from context values and view-state lines.
#pragma once

#include <optional>
#include <string_view>

namespace vesk::objectmodel::commands {

// An optional sign and decimal digits, blanks around them allowed; none for
// anything else or a value outside int.
std::optional<int> ParseInteger(std::u16string_view text);

} // namespace vesk::objectmodel::commands
