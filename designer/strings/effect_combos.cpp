/*
 * Fills drop-down lists with the words of the label lists and turns chosen words back into
 * numbers. A key picks one label list through a fixed table, which also says in what order the
 * words go in. The way back is a hash map from word to number, built on first use from a second
 * table of lists. Both directions need the label texts, so these are loaded on demand before a
 * list is filled or the map is built; the mouse event names are fixed and need no load.
 */
#include "designer/strings/effect_combos.h"

#include <string>
#include <unordered_map>

#include "designer/strings/value_labels.h"
#include "platform/forms/forms_error.h"
#include "platform/text/utf.h"

namespace vesk::designer {

namespace {

using L = LabelList;

// A key word of the effect combos, its list, and how many of its first words go in at the top
// one after the other (so that they stand in reverse) before the rest are appended.
struct ComboKey {
    std::u16string_view key;
    LabelList list;
    // With 3 here, the words A, B, C, D end up as C, B, A, D: each of the first three goes in at
    // position 0 and pushes the earlier ones down.
    std::size_t insertedAtTop;
};

// The key words are literal, misspellings included.
constexpr ComboKey kComboKeys[] = {
    {u"FillStyle", L::FillStyleLabels, 3},
    {u"TextAlignment", L::TextAlignmentLabels, 9},
    {u"LineStyle", L::LineStyleLabels, 3},
    {u"HatchStyle", L::HatchStyleLabels, 0},
    {u"Symmetry", L::SymmetryLabels, 0},
    {u"Visibility", L::VisibilityLabels, 0},
    {u"Status", L::StatusLabels, 0},
    {u"Detectability", L::DetectabilityLabels, 0},
    {u"Selectability", L::SelectabilityLabels, 0},
    {u"Mobility", L::MobilityLabels, 0},
    {u"Highlighting", L::HighlightingLabels, 0},
    {u"Resisability", L::ResizingLabels, 0},
    {u"ColorMode", L::ColorModeLabels, 0},
    {u"DrawMode", L::DrawModeLabels, 0},
    {u"LabelPlacement", L::LabelPlacementLabels, 0},
    {u"LabelDisplayMode", L::LabelDisplayModeLabels, 0},
    {u"LabelDisplayModeWithoutFilterName", L::LabelDisplayModeWithoutFilterNameLabels, 0},
    {u"OrientationMode", L::OrientationModeLabels, 0},
    {u"PositionningMode", L::PositioningModeLabels, 0},
    {u"GraphicGroup", L::GraphicGroupLabels, 0},
    {u"MarginMode", L::MarginModeLabels, 0},
    {u"SelectionStyle", L::SelectionStyleLabels, 0},
    {u"Disposition", L::TileViewLabels, 0},
    {u"Mode", L::GraphicTypeModeLabels, 0},
    {u"ModeRepaint", L::RedrawModeLabels, 0},
    {u"ModeSet", L::InitialPositionLabels, 0},
    {u"MetaType", L::MetaTypeLabels, 0},
};

// The lists whose words turn back into numbers, in the order they are compared.
constexpr LabelList kConverted[] = {
    L::GraphicGroupLabels,    L::FillStyleLabels,        L::TextAlignmentLabels,
    L::LineStyleLabels,       L::HatchStyleLabels,       L::SymmetryLabels,
    L::VisibilityLabels,      L::StatusLabels,           L::DetectabilityLabels,
    L::SelectabilityLabels,   L::ResizingLabels,         L::MobilityLabels,
    L::HighlightingLabels,    L::ColorModeLabels,        L::DrawModeLabels,
    L::LabelPlacementLabels,  L::LabelDisplayModeLabels, L::OrientationModeLabels,
    L::PositioningModeLabels, L::GroupFlagLabels,        L::MarginModeLabels,
    L::SelectionStyleLabels,  L::MetaTypeLabels,
};

// The direct effects a link has not: the frame effects, rotation, scalings and symmetry.
constexpr std::int32_t kNotForLinks[] = {1187, 1189, 1192, 1188, 1190, 1191,
                                         1186, 1018, 1020, 1019, 1193, 1194};
// Counted from the front of the list, which must hold at least this many entries, since first() on
// a shorter span is undefined.
constexpr std::size_t kDirectEffectsOffered = 25;

void EnsureLoaded() {
    if (!ValueLabelsLoaded()) LoadValueLabels();
}

// Built once and kept, so a later load of the labels does not change it. If building throws, the
// static stays unset and the next call tries again.
const std::unordered_map<std::u16string, std::int16_t>& ValuesByWord() {
    static const std::unordered_map<std::u16string, std::int16_t> values = [] {
        // Before the load the texts are empty, and the entries would all collapse into one empty
        // key.
        EnsureLoaded();
        std::unordered_map<std::u16string, std::int16_t> map;
        // emplace keeps the entry already there, so a word found in two lists has the number from
        // the list named first in kConverted. A label without a number goes in as 0.
        for (LabelList list : kConverted)
            for (const ValueLabel& label : Labels(list))
                map.emplace(label.text, static_cast<std::int16_t>(label.value.value_or(0)));
        return map;
    }();
    return values;
}

} // namespace

void FillEffectCombo(std::u16string_view key, forms::ComboBox& list, bool addEmpty) {
    EnsureLoaded();
    list.Clear();
    for (const ComboKey& entry : kComboKeys) {
        if (entry.key != key) continue;
        const auto labels = Labels(entry.list);
        for (std::size_t i = 0; i < labels.size(); ++i)
            list.AddItem(labels[i].text, i < entry.insertedAtTop ? 0 : -1);
        break;
    }
    if (addEmpty) list.AddItem(u"");
    list.SetLocked(false);
}

void FillMouseEventCombo(forms::ComboBox& list) {
    list.Clear();
    for (const char16_t* name : {u"LeftClick", u"RightClick", u"LeftDblClick", u"RightDblClick"})
        list.AddItem(name);
}

void FillDirectEffectCombo(forms::ComboBox& list, bool restricted) {
    EnsureLoaded();
    list.Clear();
    const auto labels = Labels(L::DirectEffectLabels).first(kDirectEffectsOffered);
    for (const ValueLabel& label : labels) {
        // The restriction works on the entries already cut to the offered count, so later ones do
        // not move up to replace those left out. A label without a number counts as 0, which
        // kNotForLinks does not hold, and stays.
        if (restricted &&
            std::ranges::find(kNotForLinks, label.value.value_or(0)) != std::end(kNotForLinks))
            continue;
        list.AddItem(label.text);
    }
}

std::optional<std::int16_t> FindLabelValue(std::u16string_view label) {
    const auto& values = ValuesByWord();
    const auto found = values.find(std::u16string(label));
    if (found == values.end()) return std::nullopt;
    return found->second;
}

std::int16_t LabelToValue(std::u16string_view label) {
    if (const auto value = FindLabelValue(label)) return *value;
    throw forms::FormsError(forms::FormsErrorCode::NotFound,
                            "no value has the word \"" + text::ToUtf8(label) + "\"");
}

} // namespace vesk::designer
