// Rows of graphic effects over any object that holds them (a flag or pattern model, a pole of a
// graphic type, a sub-symbol of a graphic type or filter): the object is reached through a small
// interface, and each row kind says how its value is shown and written back. Every failing call
// of the object model throws its description, which the panel shows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "designer/pages/rows/row_table.h"
#include "designer/strings/label_list_names.h"
#include "platform/com/variant.h"

namespace vesk::designer::panel {
class FontList;
}

namespace vesk::designer::pages::models {

// The effects of one object.
class Effects {
  public:
    virtual ~Effects() = default;
    virtual bool IsSet(std::int32_t effect) = 0;
    virtual com::Variant Get(std::int32_t effect) = 0;
    virtual void Set(std::int32_t effect, const com::Variant& value) = 0;
    virtual void Remove(std::int32_t effect) = 0;
};

// Throws the description a failed object-model call left (or names the call).
void Check(com::HResult hr, std::string_view call);

// A value as the grid shows it: numbers in the C locale, texts as they are.
std::u16string ValueText(const com::Variant& value);
// The word of a value in a list of the label table, nullopt when none has it.
std::optional<std::u16string> LabelOf(LabelList list, std::int64_t value);

using EffectsOf = std::function<Effects&()>;

// A value shown as its text and written as the text typed, which the object model converts and
// checks. The empty text removes a set effect, unless keepEmpty (texts such as a symbol name,
// which store the empty text).
rows::Row TextRow(std::u16string caption, EffectsOf effects, std::int32_t effect,
                  bool keepEmpty = false);
// A value shown as its word in the list; a chosen word is written as its 16-bit value, the
// empty choice removes a set effect, and a word the list lacks is refused.
rows::Row WordRow(std::u16string caption, EffectsOf effects, std::int32_t effect, LabelList list);
// A font number shown as the font's name; a chosen name is written as its number.
rows::Row FontRow(std::u16string caption, EffectsOf effects, std::int32_t effect,
                  std::function<panel::FontList*()> fonts);

} // namespace vesk::designer::pages::models
