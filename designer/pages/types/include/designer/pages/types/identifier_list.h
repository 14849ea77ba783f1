// An element type's identifier fields as one text: the names in order joined by "," with
// nothing around them. Empty names leave no trace in the text; read back, every piece before a
// "," is a name (empty where two commas meet), and the piece after the last one when not empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::designer::pages {

std::u16string JoinNames(const std::vector<std::u16string>& names);
std::vector<std::u16string> SplitNames(std::u16string_view text);

} // namespace vesk::designer::pages
