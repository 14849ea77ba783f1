// The order of captions in sorted lists, sorted tree children and grid sorts: ignoring letter
// case, equal captions keeping the order they came in.
#pragma once

#include <string>
#include <string_view>

namespace vesk::forms {

// The key a caption sorts by.
std::u16string SortKey(std::u16string_view caption);
// Negative, 0 or positive as a sorts before, with or after b.
int CompareCaptions(std::u16string_view a, std::u16string_view b);

} // namespace vesk::forms
