/*
 * Finds a message text by binary search in a table whose number order is checked at compile time.
 */
#include "cvo/messages.h"
#include "cvo/errors.h"

#include <algorithm>
#include <iterator>

namespace vesk::cvo {

static_assert(std::ranges::is_sorted(kMessageTexts, {}, &MessageText::number),
              "messages.inc is kept in number order");

std::optional<std::u16string_view> OwnMessageText(std::int32_t number) {
    const auto found = std::ranges::lower_bound(kMessageTexts, number, {}, &MessageText::number);
    // For a number in a gap, lower_bound stops at the next higher entry, so the number has to be
    // compared again.
    if (found == std::end(kMessageTexts) || found->number != number) return std::nullopt;
    return found->text;
}

} // namespace vesk::cvo
