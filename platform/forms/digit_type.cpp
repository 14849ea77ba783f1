/*
 * Backs a dialog that chooses a type name for one of three kinds, each with its own combo state.
 * The constructor fills the three lists from the source and the remembered choice, edits and picks
 * change one of them, and Choice() gathers all three texts with the kind. The texts of the kinds
 * not in use are thus kept as well.
 */
#include "platform/forms/digit_type.h"

namespace vesk::forms {

const std::u16string& DigitChoice::TypeName() const {
    switch (kind) {
    case kDigitNode:
        return node;
    case kDigitDrawing:
        return drawing;
    // Any kind other than node or drawing counts as a link.
    default:
        return link;
    }
}

DigitTypeSelection::DigitTypeSelection(DigitTypeSource source, DigitChoice remembered)
    : source_(std::move(source)), kind_(remembered.kind) {
    Fill(nodes_, source_.nodeTypes, remembered.node);
    Fill(links_, source_.linkTypes, remembered.link);
    Fill(drawings_, source_.drawingTypes, remembered.drawing);
}

// The accepted names in list order; an empty field takes the first of them.
void DigitTypeSelection::Fill(ComboState& combo, const std::vector<std::u16string>& names,
                              const std::u16string& remembered) const {
    // Without an accept callback no name passes, and the list stays empty.
    for (const std::u16string& name : names)
        if (source_.accept && source_.accept(name)) combo.items.push_back(name);
    combo.text = remembered;
    if (combo.text.empty() && !combo.items.empty()) combo.text = combo.items[0];
    // A remembered name that is no longer listed stays as text with selected at -1.
    combo.selected = FindExact(combo.items, combo.text);
}

void DigitTypeSelection::Edit(ComboState& combo, std::u16string_view text) {
    combo.text = text;
    // The text stays as typed even when it matches an entry in another case.
    combo.selected = FindExact(combo.items, text);
}

void DigitTypeSelection::Select(ComboState& combo, int index) {
    if (index < 0 || index >= static_cast<int>(combo.items.size())) return;
    combo.selected = index;
    combo.text = combo.items[static_cast<std::size_t>(index)];
}

void DigitTypeSelection::RequestHelp() const {
    if (source_.help) source_.help(kHelpContext);
}

DigitChoice DigitTypeSelection::Choice() const {
    return {kind_, nodes_.text, links_.text, drawings_.text};
}

} // namespace vesk::forms
