/*
 * Builds rows whose closures each hold their own copy of the target function and the effect code,
 * reading through the label functions and writing through the setters. Exceptions from either side
 * pass through to whoever runs the row.
 */
#include "designer/pages/effects/effect_rows.h"

#include "designer/pages/effects/effect_labels.h"
#include "designer/pages/effects/effect_setters.h"

namespace vesk::designer::pages::effects {

rows::Row TextEffectRow(std::u16string caption, TargetOf target, std::int32_t effect) {
    rows::Row row;
    row.caption = std::move(caption);
    row.value = [target, effect]() -> std::optional<std::u16string> {
        // Held in a local so that IsSet and Get are asked of the same object.
        auto t = target();
        if (!t->IsSet(effect)) return std::nullopt;
        return ValueText(t->Get(effect));
    };
    row.save = [target, effect](const std::u16string& text) -> rows::CellText {
        SetEffect(*target(), effect, text);
        // The cell gets the typed text back, not a value read again from the target.
        return text;
    };
    return row;
}

rows::Row LabelEffectRow(std::u16string caption, TargetOf target, std::int32_t effect) {
    rows::Row row;
    row.caption = std::move(caption);
    row.value = [target, effect] { return ReadEffectLabel(*target(), effect); };
    row.save = [target, effect](const std::u16string& text) -> rows::CellText {
        SetEffectByLabel(*target(), effect, text);
        return text;
    };
    return row;
}

} // namespace vesk::designer::pages::effects
