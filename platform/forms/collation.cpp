/*
 * Keeps the caption order in one place: a folded key for sorting many captions, a direct
 * comparison for two.
 */
#include "platform/forms/collation.h"

#include "platform/text/case_compare.h"
#include "platform/text/path.h"

namespace vesk::forms {

std::u16string SortKey(std::u16string_view caption) {
    return text::FoldCase(caption);
}

int CompareCaptions(std::u16string_view a, std::u16string_view b) {
    return text::CompareIgnoringCase(a, b);
}

} // namespace vesk::forms
