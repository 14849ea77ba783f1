/*
 * Keeps a combo box's entries, selected index and text in step, whether the program or the user
 * changes them. Picks and arrow keys end in Select, which raises click; typed text goes through
 * SetText, which raises change when the box is not a plain drop-down list. The User methods add
 * the checks for a locked or disabled box that the program's own calls skip.
 */
#include "platform/forms/combo_box.h"

#include "platform/forms/forms_error.h"
#include "platform/forms/keys.h"
#include "platform/text/utf.h"

namespace vesk::forms {

void ComboBox::SetSorted(bool sorted) {
    // The selection is an index, which a reorder makes stale, so the chosen text is kept and
    // looked up again.
    const std::u16string chosen = selected_ >= 0 ? entries_.Item(selected_) : std::u16string();
    entries_.SetSorted(sorted);
    if (selected_ >= 0) selected_ = entries_.Find(chosen);
    Changed();
}

void ComboBox::SetLocked(bool locked) {
    locked_ = locked;
    Changed();
}

void ComboBox::Clear() {
    entries_.Clear();
    selected_ = -1;
    text_.clear();
    Changed();
}

void ComboBox::AddItem(std::u16string text, int index) {
    entries_.Add(std::move(text), index, selected_);
    Changed();
}

void ComboBox::RemoveItem(int index) {
    // Noted first, because Remove is handed selected_ and may change it.
    const bool wasSelected = index == selected_;
    entries_.Remove(index, selected_);
    if (wasSelected && style_ == ComboStyle::DropDownList) text_.clear();
    Changed();
}

void ComboBox::Select(int index) {
    // Choosing the selected entry again raises no click.
    if (index == selected_) return;
    selected_ = index;
    if (index >= 0)
        text_ = entries_.Item(index);
    else if (style_ == ComboStyle::DropDownList)
        text_.clear();
    Changed();
    // Comes last, so that the handler sees the new index and text; clearing the selection with -1
    // raises nothing.
    if (index >= 0 && click) click();
}

void ComboBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount())
        throw FormsError(FormsErrorCode::OutOfRange, "no list entry " + std::to_string(index));
    Select(index);
}

void ComboBox::SetText(std::u16string text) {
    if (style_ == ComboStyle::DropDownList) {
        // A drop-down list can show only its own entries: empty text clears the selection, unknown
        // text throws.
        if (text.empty()) return Select(-1);
        const int found = entries_.Find(text);
        if (found < 0)
            throw FormsError(FormsErrorCode::NotFound,
                             "\"" + text::ToUtf8(text) + "\" is not in the list");
        return Select(found);
    }
    if (text == text_) return;
    text_ = std::move(text);
    // Typed text selects the first entry equal to it, case included; with none the index is -1 and
    // the text stays.
    int exact = -1;
    for (int i = 0; i < ListCount() && exact < 0; ++i)
        if (entries_.Item(i) == text_) exact = i;
    selected_ = exact;
    Changed();
    if (change) change();
}

void ComboBox::UserSelect(int index) {
    if (locked_ || !Enabled() || index < 0 || index >= ListCount()) return;
    Select(index);
    // Raised even when the user picks the entry already selected, where Select does nothing.
    if (picked) picked();
}

void ComboBox::UserType(std::u16string text) {
    if (locked_ || !Enabled() || style_ != ComboStyle::Editable) return;
    SetText(std::move(text));
}

bool ComboBox::UserKey(int keyCode, int shift, int keyAscii) {
    // Kept aside so that the key-up reports the key as pressed, whatever the key handlers make of
    // keyCode.
    const int pressed = keyCode;
    // Delivery comes first in the condition, so the key handlers run for a locked or disabled box
    // too.
    const bool delivered = DeliverKey(keys, keyCode, shift, keyAscii) && !locked_ && Enabled();
    if (delivered) {
        // With nothing selected the index is -1, so Down goes to entry 0; at either end the arrows
        // do nothing.
        if (keyCode == kKeyDown && selected_ + 1 < ListCount())
            Select(selected_ + 1);
        else if (keyCode == kKeyUp && selected_ > 0)
            Select(selected_ - 1);
    }
    DeliverKeyUp(keys, pressed, shift);
    // True tells the caller that the character may go into the text.
    return delivered && keyAscii != 0 && style_ == ComboStyle::Editable;
}

void ComboBox::UserOpenList() {
    if (dropDown) dropDown();
}

void ComboBox::UserLeave(FocusReason reason) {
    DeliverFocusLoss(keys, reason == FocusReason::Popup);
}

} // namespace vesk::forms
