// Rows of the row engine that show and write one effect of an object: as the value's text or as
// its word. The target is asked for afresh at every display and save, so a row follows the
// page's current object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "designer/pages/effects/effect_target.h"
#include "designer/pages/rows/row_table.h"

namespace vesk::designer::pages::effects {

using TargetOf = std::function<std::unique_ptr<EffectTarget>()>;

// Shows the value's text; saves the row's text (empty: the target's empty rule) and shows it.
rows::Row TextEffectRow(std::u16string caption, TargetOf target, std::int32_t effect);
// Shows the value's word; saves the word's number (empty: the target's empty rule) and shows it.
rows::Row LabelEffectRow(std::u16string caption, TargetOf target, std::int32_t effect);

} // namespace vesk::designer::pages::effects
