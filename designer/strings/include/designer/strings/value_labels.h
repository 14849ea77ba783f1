// The words enumerated values are shown as, in named lists. The designer never shows such a
// value as a number: it shows its word and turns a chosen word back into the number.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "designer/strings/label_list_names.h"

namespace vesk::designer {

struct ValueLabel {
    std::int32_t id = 0;
    std::u16string text;               // empty until the lists are loaded
    std::optional<std::int32_t> value; // none for a mode word without a number
    std::u16string_view constant;      // the object model's constant name, or empty
};

// Reads every entry's text from the string table (each entry its own id, copies included); a
// later load writes the same texts again. A missing id fails naming it.
void LoadValueLabels();
bool ValueLabelsLoaded();

std::span<const ValueLabel> Labels(LabelList list);
std::u16string_view ListName(LabelList list);
// Every list, in the data file's order.
std::span<const LabelList> AllLabelLists();

} // namespace vesk::designer
