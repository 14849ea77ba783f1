// A list box: entries from 0, -1 for none; a new selection raises Click, by code as by the user.
#pragma once

#include <functional>
#include <string>

#include "platform/forms/control_view.h"
#include "platform/forms/list_control.h"

namespace vesk::forms {

class ListBox : public Placement {
  public:
    void Clear();
    void AddItem(std::u16string text, int index = -1);
    void RemoveItem(int index);
    int ListCount() const { return entries_.Count(); }
    const std::u16string& List(int index) const { return entries_.Item(index); }
    void SetList(int index, std::u16string text);
    int ListIndex() const { return selected_; }
    void SetListIndex(int index);
    // The selected entry's text, "" when none is.
    std::u16string Text() const;

    void UserSelect(int index);
    void UserDoubleClick(int index);

    std::function<void()> click;
    std::function<void()> dblClick;

  private:
    ListEntries entries_;
    int selected_ = -1;
};

} // namespace vesk::forms
