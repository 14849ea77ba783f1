/*
 * Builds the table rows that show and edit a single effect as free text, as a word from a label
 * list or as a font name. A row's value callback returns nullopt for an effect that is not set,
 * and its save callback writes the effect, removes it on an empty text or throws on a text it
 * cannot map. The callbacks ask effects() again on each run instead of keeping the object, so that
 * function must stay callable as long as the row exists.
 */
#include "designer/pages/models/effect_rows.h"

#include <stdexcept>

#include "designer/panel/panel_sources.h"
#include "designer/strings/caption_table.h"
#include "designer/strings/value_labels.h"
#include "platform/com/error_info.h"
#include "platform/text/utf.h"

namespace vesk::designer::pages::models {

// The object model's description wins when there is one; otherwise the call name makes the
// message, so a failing "DissociateProperty" reads "DissociateProperty failed".
void Check(com::HResult hr, std::string_view call) {
    if (!com::Failed(hr)) return;
    const auto info = com::TakeErrorInfo();
    if (info && !info->description.empty())
        throw std::runtime_error(text::ToUtf8(info->description));
    throw std::runtime_error(std::string(call) + " failed");
}

// A text is returned as it is; other types are converted, and a value that does not convert shows
// as an empty text.
std::u16string ValueText(const com::Variant& value) {
    if (value.Type() == com::VarType::Bstr) return value.Text();
    com::Variant text;
    if (com::Failed(com::ChangeType(value, com::VarType::Bstr, text))) return {};
    return text.Text();
}

std::optional<std::u16string> LabelOf(LabelList list, std::int64_t value) {
    for (const ValueLabel& label : Labels(list))
        if (label.value && *label.value == value) return label.text;
    return std::nullopt;
}

namespace {

// The empty text: a set effect goes, so that the object falls back to its default.
rows::CellText RemoveIfSet(Effects& e, std::int32_t effect) {
    // Remove is called only for a set effect, so clearing a cell that is already empty leaves the
    // model unchanged.
    if (e.IsSet(effect)) e.Remove(effect);
    return std::u16string();
}

// Unlike ValueText, this throws when the conversion fails, so a value that is no number is
// reported and not mistaken for 0.
std::int64_t WholeValue(const com::Variant& value) {
    com::Variant whole;
    Check(com::ChangeType(value, com::VarType::I4, whole), "a whole number");
    return whole.IntegerValue();
}

} // namespace

rows::Row TextRow(std::u16string caption, EffectsOf effects, std::int32_t effect, bool keepEmpty) {
    rows::Row row;
    row.caption = std::move(caption);
    row.value = [effects, effect]() -> std::optional<std::u16string> {
        Effects& e = effects();
        if (!e.IsSet(effect)) return std::nullopt;
        return ValueText(e.Get(effect));
    };
    row.save = [effects, effect, keepEmpty](const std::u16string& text) -> rows::CellText {
        Effects& e = effects();
        // With keepEmpty an empty text is stored as the effect's value, and the effect stays set;
        // without it the effect is removed.
        if (text.empty() && !keepEmpty) return RemoveIfSet(e, effect);
        e.Set(effect, com::Variant(text));
        return text;
    };
    return row;
}

rows::Row WordRow(std::u16string caption, EffectsOf effects, std::int32_t effect, LabelList list) {
    rows::Row row;
    row.caption = std::move(caption);
    row.value = [effects, effect, list]() -> std::optional<std::u16string> {
        Effects& e = effects();
        if (!e.IsSet(effect)) return std::nullopt;
        // A number without a word in the list gives nullopt, the same as an effect that is not
        // set.
        return LabelOf(list, WholeValue(e.Get(effect)));
    };
    row.save = [effects, effect, list](const std::u16string& text) -> rows::CellText {
        Effects& e = effects();
        if (text.empty()) return RemoveIfSet(e, effect);
        // The word must match exactly, and entries without a value are passed over. The throw
        // below is reached before anything is written, so an unknown word leaves the old value in
        // place.
        for (const ValueLabel& label : Labels(list))
            if (label.text == text && label.value) {
                e.Set(effect, com::Variant::Integer(com::VarType::I2, *label.value));
                return text;
            }
        throw std::runtime_error("no value has the word \"" + text::ToUtf8(text) + "\"");
    };
    return row;
}

rows::Row FontRow(std::u16string caption, EffectsOf effects, std::int32_t effect,
                  std::function<panel::FontList*()> fonts) {
    rows::Row row;
    row.caption = std::move(caption);
    row.value = [effects, effect, fonts]() -> std::optional<std::u16string> {
        Effects& e = effects();
        panel::FontList* list = fonts();
        if (!e.IsSet(effect) || list == nullptr) return std::nullopt;
        const std::int64_t number = WholeValue(e.Get(effect));
        // Font numbers start at 1 and end at FontCount. With three fonts, 3 gives the last name,
        // while 0 and 4 show nothing.
        if (number < 1 || number > list->FontCount()) return std::nullopt;
        return list->FontName(static_cast<std::int32_t>(number));
    };
    row.save = [effects, effect, fonts](const std::u16string& text) -> rows::CellText {
        Effects& e = effects();
        if (text.empty()) return RemoveIfSet(e, effect);
        panel::FontList* list = fonts();
        // A missing font list is treated like an unknown name: both end below 1 and are refused
        // before the effect is touched.
        const std::int32_t number = list != nullptr ? list->FontIndex(text) : -1;
        if (number < 1)
            throw std::runtime_error("no font has the name \"" + text::ToUtf8(text) + "\"");
        e.Set(effect, com::Variant::Integer(com::VarType::I2, number));
        return text;
    };
    return row;
}

} // namespace vesk::designer::pages::models
