// The object model's message numbers and their own texts. A method that fails with
// message n answers MessageResult(n) (cvo/errors.h) with the text as its description;
// a translation file may give the text in another language (LoadString).
#pragma once

#include <cstdint>
#include <string_view>

namespace vesk::cvo {

struct MessageText {
    std::int32_t number;
    std::u16string_view text;
};

// In number order; 1222 to 1321 are the failures of methods.
inline constexpr MessageText kMessageTexts[] = {
#define VESK_CVO_MESSAGE(number, text) {number, text},
#include "cvo/messages.inc"
#undef VESK_CVO_MESSAGE
};

} // namespace vesk::cvo
