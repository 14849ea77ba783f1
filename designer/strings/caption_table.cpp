/*
 * Fetches each caption from the shared string table by id, and cuts association labels down to
 * their name part.
 */
#include "designer/strings/caption_table.h"

#include "designer/strings/designer_strings.h"

namespace vesk::designer {

namespace {

constexpr std::u16string_view kSeparator = u" - (";

} // namespace

const std::u16string& CaptionTable::operator()(CaptionId caption) const {
    return DesignerStrings().Text(caption.id);
}

std::u16string CaptionTable::GetUserDataName(std::u16string_view label) {
    return GetPropertyName(label);
}

std::u16string CaptionTable::GetPropertyName(std::u16string_view label) {
    const std::size_t at = label.find(kSeparator);
    // The label "Speed - (Unit)" gives "Speed"; one that begins with the separator gives an empty
    // name.
    return std::u16string(at == std::u16string_view::npos ? label : label.substr(0, at));
}

} // namespace vesk::designer
