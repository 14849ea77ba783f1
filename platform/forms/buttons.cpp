/*
 * Holds the state changes behind buttons, check boxes, option groups and colour swatches. A setter
 * stores the value and calls Changed(); check boxes and option groups then call their click
 * handler, which therefore sees the new state. The UserClick methods first test whether the
 * control may react.
 */
#include "platform/forms/buttons.h"

#include "platform/forms/forms_error.h"
#include "platform/forms/keys.h"

namespace vesk::forms {

void Button::SetCaption(std::u16string caption) {
    caption_ = std::move(caption);
    Changed();
}

void Button::UserClick() {
    if (Visible() && Enabled() && click) click();
}

Button* ButtonForKey(const std::vector<Button*>& buttons, int keyCode, const Button* focused) {
    // Return on a focused Cancel button presses that button, ahead of the Default one the loop
    // would find.
    if (keyCode == kKeyReturn && focused != nullptr && focused->Cancel)
        return const_cast<Button*>(focused);
    for (Button* b : buttons) {
        if (b == nullptr || !b->Visible() || !b->Enabled()) continue;
        if ((keyCode == kKeyReturn && b->Default) || (keyCode == kKeyEscape && b->Cancel)) return b;
    }
    return nullptr;
}

void CheckBox::SetValue(int value) {
    if (value < kUnchecked || value > kGrayed)
        throw FormsError(FormsErrorCode::OutOfRange, "check box value " + std::to_string(value));
    // Setting the present value again is silent, so a click handler may repeat it without calling
    // itself.
    if (value == value_) return;
    value_ = value;
    Changed();
    if (click) click();
}

void CheckBox::UserClick() {
    // A grayed box becomes checked; a click never leads to the grayed state.
    if (Enabled()) SetValue(value_ == kChecked ? kUnchecked : kChecked);
}

void OptionGroup::Select(int index) {
    if (index < 0 || index >= count_)
        throw FormsError(FormsErrorCode::OutOfRange, "no option button " + std::to_string(index));
    if (index == selected_) return;
    selected_ = index;
    Changed();
    if (click) click(index);
}

Rgb RgbOf(std::int32_t colour) {
    const auto c = static_cast<std::uint32_t>(colour);
    return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>((c >> 16) & 0xFF)};
}

// Red sits in the lowest byte: (1, 2, 3) gives 0x030201. Each part keeps its low 8 bits, so 256
// counts as 0.
std::int32_t ColourNumber(int red, int green, int blue) {
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

void Swatch::SetBackColor(std::int32_t colour) {
    // Drops the top byte, so -1 is stored as 0xFFFFFF.
    colour_ = colour & 0xFFFFFF;
    Changed();
}

void Swatch::UserClick() {
    if (Visible() && Enabled() && click) click();
}

} // namespace vesk::forms
