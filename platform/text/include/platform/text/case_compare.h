// Comparing texts ignoring case, as FoldCase folds them, without making the folded texts.
#pragma once

#include <string_view>

namespace vesk::text {

// Negative, 0 or positive as FoldCase(a) sorts before, with or after FoldCase(b).
int CompareIgnoringCase(std::u16string_view a, std::u16string_view b);
// One unit folded as FoldCase folds it.
char16_t FoldCaseUnit(char16_t c);

} // namespace vesk::text
