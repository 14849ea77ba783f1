// Carrying the value words to a drop-down list and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/forms/combo_box.h"

namespace vesk::designer {

// Refills the list with the words that the key names (compared exactly; an unknown key adds
// none), then one empty entry when addEmpty; unlocks it; selects nothing.
void FillEffectCombo(std::u16string_view key, forms::ComboBox& list, bool addEmpty);
// The four mouse event names under which behaviours run.
void FillMouseEventCombo(forms::ComboBox& list);
// The graphic effects a direct property can drive; restricted leaves out those a link has not.
void FillDirectEffectCombo(forms::ComboBox& list, bool restricted);

// The value a word stands for, compared exactly with the words of the effect lists; nullopt
// for a word that none holds.
std::optional<std::int16_t> FindLabelValue(std::u16string_view label);
// As FindLabelValue, but a word that none holds is an error naming it
// (FormsErrorCode::NotFound): an unknown word never becomes 0 to store.
std::int16_t LabelToValue(std::u16string_view label);

} // namespace vesk::designer
