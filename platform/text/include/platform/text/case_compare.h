// Comparing texts ignoring case, as FoldCase folds them, without making the folded texts.
#pragma once

#include <string_view>

namespace vesk::text {

// Negative, 0 or positive as FoldCase(a) sorts before, with or after FoldCase(b).
int CompareIgnoringCase(std::u16string_view a, std::u16string_view b);

} // namespace vesk::text
