/*
 * Writes row text, words and numbers to an effect target, skipping writes that would change
 * nothing. Empty input goes to the target's Clear; other input is compared with the stored value
 * and handed to Set only when it differs. The word path turns its label into a number and joins
 * the number path.
 */
#include "designer/pages/effects/effect_setters.h"

#include <stdexcept>

#include "designer/pages/effects/effect_labels.h"
#include "designer/strings/effect_combos.h"
#include "designer/strings/value_labels.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"

namespace vesk::designer::pages::effects {

namespace {

constexpr std::u16string_view kProgramTitle = u"CvDesigner2.2";

// The stored value equals what would be written: its text for a text row, its number for a
// word. A value that reads as neither is not equal.
bool StoredText(EffectTarget& target, std::int32_t effect, std::u16string_view text) {
    // An unset effect equals nothing, so the write goes ahead.
    if (!target.IsSet(effect)) return false;
    try {
        return ValueText(target.Get(effect)) == text;
    } catch (const std::exception&) {
        // A stored value that cannot be read counts as different, so it can still be overwritten.
        return false;
    }
}

bool StoredNumber(EffectTarget& target, std::int32_t effect, std::int16_t number) {
    if (!target.IsSet(effect)) return false;
    try {
        return ValueInt16(target.Get(effect)) == number;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool SetEffect(EffectTarget& target, std::int32_t effect, std::u16string_view text) {
    if (text.empty()) return target.Clear(effect);
    if (StoredText(target, effect, text)) return false;
    target.Set(effect, com::Variant(text));
    return true;
}

bool SetEffectByLabel(EffectTarget& target, std::int32_t effect, std::u16string_view label) {
    if (label.empty()) return target.Clear(effect);
    // The word is converted before the target is touched, so a failed lookup leaves the object as
    // it was.
    return SetEffectNumber(target, effect, LabelToValue(label));
}

bool SetEffectNumber(EffectTarget& target, std::int32_t effect, std::int16_t number) {
    if (StoredNumber(target, effect, number)) return false;
    target.Set(effect, com::Variant::Integer(com::VarType::I2, number));
    return true;
}

bool SetEffectByLabelShown(EffectTarget& target, std::int32_t effect, std::u16string_view label) {
    try {
        return SetEffectByLabel(target, effect, label);
    } catch (const std::exception& error) {
        win::MessageBox(0, text::FromUtf8(error.what()), kProgramTitle, win::MB_OK);
        // False also means that nothing needed writing, so callers cannot tell a failure from an
        // unchanged value.
        return false;
    }
}

std::u16string ToConstantName(std::u16string_view name) {
    return u"cv" + std::u16string(name);
}

std::u16string FromConstantName(std::u16string_view constant) {
    // "cvRed" gives "Red"; the length test keeps substr from throwing on a constant shorter than
    // two characters.
    return constant.size() <= 2 ? std::u16string() : std::u16string(constant.substr(2));
}

} // namespace vesk::designer::pages::effects
