/*
 * Holds a text with a selection and applies key presses to it. UserKey passes a key to DeliverKey
 * first, then Type works out the new text and caret and hands the text to SetText, so typed and
 * assigned texts go through the same newline filter and raise the same change event.
 */
#include "platform/forms/text_box.h"

#include <algorithm>

namespace vesk::forms {

void TextBox::SetText(std::u16string text) {
    if (!multiLine_) text.erase(std::remove(text.begin(), text.end(), u'\n'), text.end());
    if (text == text_) return;
    text_ = std::move(text);
    // Start is clamped before length, which depends on it: with start 4 and length 2 in "abcdef",
    // the new text "abc" gives 3 and 0.
    selStart_ = std::min(selStart_, static_cast<int>(text_.size()));
    selLength_ = std::min(selLength_, static_cast<int>(text_.size()) - selStart_);
    Changed();
    if (change) change();
}

void TextBox::SetLocked(bool locked) {
    locked_ = locked;
    Changed();
}

void TextBox::SetSelStart(int position) {
    selStart_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    selLength_ = 0;
    Changed();
}

void TextBox::SetSelLength(int length) {
    selLength_ = std::clamp(length, 0, static_cast<int>(text_.size()) - selStart_);
    Changed();
}

void TextBox::SelectAll() {
    selStart_ = 0;
    selLength_ = static_cast<int>(text_.size());
    Changed();
}

void TextBox::UserKey(int keyCode, int shift, int keyAscii) {
    // The key-up gets the code as it came in, whatever DeliverKey does to keyCode.
    const int pressed = keyCode;
    if (DeliverKey(keys, keyCode, shift, keyAscii) && keyAscii != 0 && !locked_ && Enabled())
        Type(keyAscii);
    DeliverKeyUp(keys, pressed, shift);
}

void TextBox::Type(int keyAscii) {
    std::u16string text = text_;
    int caret = selStart_;
    const bool typed = keyAscii >= 32 && keyAscii <= 0xFFFF && keyAscii != 127;
    const bool edits = typed || keyAscii == kKeyBack || (keyAscii == kKeyReturn && multiLine_);
    // What is typed replaces the selection; Backspace removes it alone.
    if (edits && selLength_ > 0) {
        text.erase(static_cast<std::size_t>(caret), static_cast<std::size_t>(selLength_));
        selLength_ = 0;
        if (keyAscii == kKeyBack) {
            SetText(std::move(text));
            return;
        }
    }
    if (keyAscii == kKeyBack) {
        if (caret == 0) return;
        text.erase(static_cast<std::size_t>(--caret), 1);
    } else if (keyAscii == kKeyReturn) {
        if (!multiLine_) return;
        text.insert(static_cast<std::size_t>(caret++), 1, u'\n');
    } else if (typed) {
        // In "abcd" with start 1 and length 2, typing x leaves "ad" after the erase and "axd"
        // here, with the caret at 2.
        text.insert(static_cast<std::size_t>(caret++), 1, static_cast<char16_t>(keyAscii));
    } else {
        return;
    }
    // Set before SetText, so that a change handler sees the new caret together with the new text.
    selStart_ = caret;
    SetText(std::move(text));
}

// Each unit goes through UserKey as a key press of its own, so a locked box takes none of it.
void TextBox::UserTypeText(std::u16string_view text) {
    for (char16_t c : text)
        UserKey(c == u'\n' ? kKeyReturn : c, 0, c == u'\n' ? kKeyReturn : c);
}

void TextBox::UserLeave(FocusReason reason) {
    DeliverFocusLoss(keys, reason == FocusReason::Popup);
}

} // namespace vesk::forms
