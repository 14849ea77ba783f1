/*
 * Keeps a list's entries and its selected index in step. Adding and removing pass selected_ by
 * reference for the list to shift or clear, and raise no click even when it changes. User
 * selection ignores bad indexes, then goes through SetListIndex, which raises click.
 */
#include "platform/forms/list_box.h"

#include "platform/forms/forms_error.h"

namespace vesk::forms {

void ListBox::Clear() {
    entries_.Clear();
    selected_ = -1;
    Changed();
}

void ListBox::AddItem(std::u16string text, int index) {
    entries_.Add(std::move(text), index, selected_);
    Changed();
}

void ListBox::RemoveItem(int index) {
    entries_.Remove(index, selected_);
    Changed();
}

void ListBox::SetList(int index, std::u16string text) {
    entries_.Set(index, std::move(text));
    Changed();
}

void ListBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount())
        throw FormsError(FormsErrorCode::OutOfRange, "no list entry " + std::to_string(index));
    if (index == selected_) return;
    selected_ = index;
    Changed();
    // Runs after selected_ is stored, so the handler reads the new index.
    if (index >= 0 && click) click();
}

std::u16string ListBox::Text() const {
    return selected_ >= 0 ? entries_.Item(selected_) : std::u16string();
}

void ListBox::UserSelect(int index) {
    if (!Enabled() || index < 0 || index >= ListCount()) return;
    SetListIndex(index);
}

void ListBox::UserDoubleClick(int index) {
    if (!Enabled() || index < 0 || index >= ListCount()) return;
    // An entry not yet selected raises click before dblClick.
    SetListIndex(index);
    if (dblClick) dblClick();
}

} // namespace vesk::forms
