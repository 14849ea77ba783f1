// A text box, single-line or multi-line, Unicode throughout. Setting the text by code raises
// Change as typing does (only when the text differs). Locked refuses typing, not code.
#pragma once

#include <functional>
#include <string>

#include "platform/forms/control_view.h"
#include "platform/forms/key_events.h"
#include "platform/forms/keys.h"

namespace vesk::forms {

class TextBox : public Placement {
  public:
    explicit TextBox(bool multiLine = false) : multiLine_(multiLine) {}

    bool MultiLine() const { return multiLine_; }
    const std::u16string& Text() const { return text_; }
    void SetText(std::u16string text);
    bool Locked() const { return locked_; }
    void SetLocked(bool locked);
    // The caret, in code units from the start; setting it empties the selection.
    int SelStart() const { return selStart_; }
    void SetSelStart(int position);
    // The selected text runs SelLength code units from SelStart.
    int SelLength() const { return selLength_; }
    void SetSelLength(int length);
    // The whole text selected, as an editor opening on its value shows it.
    void SelectAll();

    // A key typed: KeyDown, KeyPress, then, unless swallowed or locked, the character takes the
    // place of the selection, or goes in at the caret (Backspace removes the selection, or the
    // character before the caret), and Change follows.
    void UserKey(int keyCode, int shift = 0, int keyAscii = 0);
    void UserTypeText(std::u16string_view text);
    void UserLeave(FocusReason reason = FocusReason::Other);

    KeyEvents keys;
    std::function<void()> change;

  private:
    void Type(int keyAscii);

    std::u16string text_;
    int selStart_ = 0;
    int selLength_ = 0;
    bool locked_ = false;
    bool multiLine_;
};

} // namespace vesk::forms
