/*
 * Turns effect codes and their values into the words shown for them, and direct-effect words back
 * into codes. A fixed table gives the label list of a code, and the value is then matched against
 * that list, which is loaded on first use. Variants pass through ValueInt16 on the way to a word
 * or through ValueText for plain text, and both throw std::invalid_argument when the conversion
 * fails. EffectLabel answers nullopt where there is no word, while the direct-effect lookups
 * answer an empty text or 0.
 */
#include "designer/pages/effects/effect_labels.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "designer/strings/value_labels.h"
#include "platform/com/result.h"
#include "platform/text/utf.h"

namespace vesk::designer::pages::effects {

namespace {

using L = LabelList;

// The words each enumerated effect code is shown with. The frame styles take the words of the
// plain styles they share values with.
constexpr std::pair<std::int32_t, LabelList> kLabelLists[] = {
    {1001, L::LineStyleLabels},        {1007, L::FillStyleLabels},
    {1008, L::HatchStyleLabels},       {1015, L::TextAlignmentLabels},
    {1019, L::SymmetryLabels},         {1022, L::DetectabilityLabels},
    {1023, L::VisibilityLabels},       {1024, L::HighlightingLabels},
    {1033, L::OrientationModeLabels},  {1046, L::StatusLabels},
    {1047, L::LabelDisplayModeLabels}, {1048, L::PropertyValueTypeLabels},
    {1054, L::LabelPlacementLabels},   {1072, L::StatusLabels},
    {1073, L::StatusLabels},           {1074, L::StatusLabels},
    {1080, L::DrawModeLabels},         {1086, L::ColorModeLabels},
    {1087, L::PositioningModeLabels},  {1165, L::StatusLabels},
    {1173, L::SelectabilityLabels},    {1174, L::MobilityLabels},
    {1175, L::ResizingLabels},         {1186, L::VisibilityLabels},
    {1189, L::FillStyleLabels},        {1190, L::LineStyleLabels},
    {1192, L::HatchStyleLabels},       {1233, L::VisibilityLabels},
    {1234, L::SelectionStyleLabels},   {2002, L::MarginModeLabels},
    {2003, L::MarginModeLabels},
};

// The codes whose values in hand are shown as words; every other code as its value's text.
constexpr std::int32_t kValueCellWords[] = {1001, 1007, 1008, 1015, 1019,
                                            1023, 1186, 1189, 1190, 1192};

// The pointer leads into the constant table, so it stays valid; null marks a code without words,
// which callers must test before using it.
const LabelList* ListOf(std::int32_t effect) {
    for (const auto& [code, list] : kLabelLists)
        if (code == effect) return &list;
    return nullptr;
}

// Every lookup in a label list here goes through this function, so the lists are loaded before
// Labels is asked for one.
std::span<const ValueLabel> Loaded(LabelList list) {
    if (!ValueLabelsLoaded()) LoadValueLabels();
    return Labels(list);
}

// The value type a direct property driving each code holds.
constexpr std::pair<std::int32_t, std::int16_t> kDirectValueTypes[] = {
    {1006, 1}, {1007, 1}, {1187, 1}, {1189, 1}, {1192, 1}, {1188, 1}, {1190, 1},
    {1186, 1}, {1008, 1}, {1000, 1}, {1001, 1}, {1019, 1}, {1015, 1}, {1009, 1},
    {1011, 1}, {1023, 1}, {1191, 2}, {1002, 2}, {1018, 2}, {1020, 2}, {1012, 2},
    {1010, 2}, {1193, 2}, {1194, 2}, {1021, 3}, {1030, 0},
};

} // namespace

std::u16string ValueText(const com::Variant& value) {
    if (value.Type() == com::VarType::Bstr) return value.Text();
    com::Variant text;
    if (com::Failed(com::ChangeType(value, com::VarType::Bstr, text)))
        throw std::invalid_argument("Type and value incompatible");
    return text.Text();
}

std::int16_t ValueInt16(const com::Variant& value) {
    com::Variant number;
    // The message quotes the value through ValueText, so a value that has no text form either ends
    // in that function's error instead.
    if (com::Failed(com::ChangeType(value, com::VarType::I2, number)))
        throw std::invalid_argument("the effect's value \"" + text::ToUtf8(ValueText(value)) +
                                    "\" is no 16-bit whole number");
    return static_cast<std::int16_t>(number.IntegerValue());
}

std::optional<std::u16string> EffectLabel(std::int32_t effect, std::int16_t value) {
    const LabelList* list = ListOf(effect);
    if (list == nullptr) return std::nullopt;
    // On/off: anything but 0 is on.
    if (*list == L::StatusLabels && value != 0) value = 1;
    for (const ValueLabel& label : Loaded(*list))
        if (label.value && *label.value == value) return label.text;
    return std::nullopt;
}

std::optional<std::u16string> ReadEffectLabel(EffectTarget& target, std::int32_t effect) {
    if (!target.IsSet(effect)) return std::nullopt;
    return EffectLabel(effect, ValueInt16(target.Get(effect)));
}

std::optional<std::u16string> ReadEffectText(EffectTarget& target, std::int32_t effect) {
    // An enumerated code whose value has no word gives nullopt here; it does not fall back to the
    // number's text.
    if (ListOf(effect) != nullptr) return ReadEffectLabel(target, effect);
    if (!target.IsSet(effect)) return std::nullopt;
    return ValueText(target.Get(effect));
}

// Only the codes in kValueCellWords become words: 1001 is shown by its label, but 1046 comes out
// as the value's text although it has a label list.
std::optional<std::u16string> EffectValueText(std::int32_t effect, const com::Variant& value) {
    for (const std::int32_t code : kValueCellWords)
        if (code == effect) return EffectLabel(effect, ValueInt16(value));
    return ValueText(value);
}

std::u16string DirectEffectLabel(std::int32_t effect) {
    for (const ValueLabel& label : Loaded(L::DirectEffectLabels))
        if (label.value && *label.value == effect) return label.text;
    return {};
}

std::int16_t DirectEffectFromLabel(std::u16string_view text) {
    if (text.empty()) return 0;
    // Entries without a value are passed over even when their text matches, and the comparison is
    // exact, including case.
    for (const ValueLabel& label : Loaded(L::DirectEffectLabels))
        if (label.value && label.text == text) return static_cast<std::int16_t>(*label.value);
    return 0;
}

// Goes from word to code to type: the word of code 1191 gives 2. An unknown or empty word gives 0,
// the same answer as for code 1030 or a code missing from the table.
std::int16_t DirectEffectValueType(std::u16string_view label) {
    const std::int16_t effect = DirectEffectFromLabel(label);
    for (const auto& [code, type] : kDirectValueTypes)
        if (effect != 0 && code == effect) return type;
    return 0;
}

} // namespace vesk::designer::pages::effects
