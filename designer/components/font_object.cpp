/*
 * Looks up the engine's fonts by number and by name, with numbers starting at 1. The count bounds
 * both lookups, so a number found by name can also be turned back into a name.
 */
#include "designer/components/font_object.h"

#include "platform/forms/forms_error.h"
#include "platform/text/utf.h"
#include "vesk/vesk.h"

namespace vesk::designer {
namespace {

constexpr std::int32_t kSlots = 64;

} // namespace

std::int32_t FontObject::FontCount() const {
    std::int32_t count = 0;
    // Counting stops at the first slot without a name; a font behind such a gap is not counted.
    while (count < kSlots && FGetFontName(count + 1) != nullptr)
        ++count;
    return count;
}

std::u16string FontObject::FontName(std::int32_t number) const {
    if (number < 1 || number > FontCount())
        throw forms::FormsError(forms::FormsErrorCode::OutOfRange,
                                "no font number " + std::to_string(number));
    return FGetFontName(number);
}

std::int32_t FontObject::FontIndex(std::u16string_view name) const {
    if (name.empty()) return -1;
    const std::u16string z(name);
    const int slot = FGetFontIndex(z.c_str());
    // A slot past the counted run is treated as not found, which FontNumber turns into an
    // exception.
    return slot >= 1 && slot <= FontCount() ? slot : -1;
}

std::int32_t FontObject::FontNumber(std::u16string_view name) const {
    const std::int32_t number = FontIndex(name);
    if (number < 0)
        throw forms::FormsError(forms::FormsErrorCode::NotFound,
                                name.empty() ? std::string("no font chosen")
                                             : "no font named \"" + text::ToUtf8(name) + "\"");
    return number;
}

} // namespace vesk::designer
