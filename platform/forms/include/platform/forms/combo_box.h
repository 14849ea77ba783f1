// A combo box: a drop-down list (choices only) or an editable combo (free text), optionally
// sorted. No entry is selected after a fill. Locked refuses the user's changes, not code's.
// Changing the selection raises Click, by code as by the user; opening the drop-down list raises
// DropDown and never Validate.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/control_view.h"
#include "platform/forms/key_events.h"
#include "platform/forms/keys.h"
#include "platform/forms/list_control.h"

namespace vesk::forms {

enum class ComboStyle { DropDownList, Editable };

class ComboBox : public Placement {
  public:
    explicit ComboBox(ComboStyle style = ComboStyle::DropDownList) : style_(style) {}

    ComboStyle Style() const { return style_; }
    bool Sorted() const { return entries_.Sorted(); }
    void SetSorted(bool sorted);
    bool Locked() const { return locked_; }
    void SetLocked(bool locked);

    void Clear();
    // index -1 appends, 0 inserts at the top.
    void AddItem(std::u16string text, int index = -1);
    void RemoveItem(int index);
    int ListCount() const { return entries_.Count(); }
    const std::u16string& List(int index) const { return entries_.Item(index); }
    const ListEntries& Entries() const { return entries_; }

    int ListIndex() const { return selected_; }
    // -1 to ListCount - 1.
    void SetListIndex(int index);
    const std::u16string& Text() const { return text_; }
    // A drop-down list selects the entry equal to the text ignoring case (FormsErrorCode::
    // NotFound when it has none; "" selects nothing); an editable combo takes the text and
    // selects the entry equal to it exactly, if any.
    void SetText(std::u16string text);

    // The user's actions.
    void UserSelect(int index);
    void UserType(std::u16string text);
    // Up and Down in the closed list move the selection unless a handler swallowed the key or
    // the box is locked (the lock is read after KeyDown runs). True when a character key goes
    // on into an editable combo's text (not swallowed, not locked).
    bool UserKey(int keyCode, int shift = 0, int keyAscii = 0);
    void UserOpenList();
    void UserLeave(FocusReason reason = FocusReason::Other);

    KeyEvents keys;
    std::function<void()> click;
    std::function<void()> change;
    std::function<void()> dropDown;
    // The user picked an entry of the list (after Click); never raised by code.
    std::function<void()> picked;

  private:
    void Select(int index);

    ComboStyle style_;
    ListEntries entries_;
    int selected_ = -1;
    std::u16string text_;
    bool locked_ = false;
};

} // namespace vesk::forms
