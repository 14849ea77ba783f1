// The caption table: row captions, tab and section names, value and kind words, button captions
// and messages, each the string-table text of one id. Captions double as row keys: a page finds
// a row again by comparing its label with the same caption.
#pragma once

#include <string>
#include <string_view>

#include "designer/strings/caption_ids.h"

namespace vesk::designer {

class CaptionTable {
  public:
    // The stored text, unchanged; a missing id is an error naming it. Nothing is cached.
    const std::u16string& operator()(CaptionId caption) const;
    const std::u16string& Text(CaptionId caption) const { return (*this)(caption); }

    // The name part of an association label "<name> - (<attribute>)": what stands before the
    // first " - (", untrimmed. GetPropertyName gives a label without the separator back whole;
    // so does GetUserDataName, which its callers never hand one.
    static std::u16string GetUserDataName(std::u16string_view label);
    static std::u16string GetPropertyName(std::u16string_view label);
};

} // namespace vesk::designer
