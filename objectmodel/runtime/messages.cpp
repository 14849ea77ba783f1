#include "cvo/errors.h"

#include <algorithm>
#include <iterator>

namespace vesk::cvo {

namespace {

struct Message {
    std::int32_t number;
    std::u16string_view text;
};

constexpr Message kMessages[] = {
#define VESK_CVO_MESSAGE(number, text) {number, text},
#include "cvo/messages.inc"
#undef VESK_CVO_MESSAGE
};

static_assert(std::ranges::is_sorted(kMessages, {}, &Message::number),
              "messages.inc is kept in number order");

} // namespace

std::optional<std::u16string_view> OwnMessageText(std::int32_t number) {
    const auto found = std::ranges::lower_bound(kMessages, number, {}, &Message::number);
    if (found == std::end(kMessages) || found->number != number) return std::nullopt;
    return found->text;
}

} // namespace vesk::cvo
