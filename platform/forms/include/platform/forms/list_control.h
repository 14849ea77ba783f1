// The list of a combo box or list box: entries counted from 0, -1 for no entry. No entry is
// selected after a fill; a sorted list keeps its entries in caption order whatever place they
// are added at.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::forms {

class ListEntries {
  public:
    int Count() const { return static_cast<int>(items_.size()); }
    // FormsErrorCode::OutOfRange outside 0 to Count - 1.
    const std::u16string& Item(int index) const;
    const std::vector<std::u16string>& Items() const { return items_; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);

    // Inserts at index (0 to Count; -1 appends; a sorted list chooses the place) and returns
    // the place taken. The selected entry stays selected.
    int Add(std::u16string text, int index, int& selected);
    void Remove(int index, int& selected);
    void Set(int index, std::u16string text);
    void Clear() { items_.clear(); }
    // The first entry equal to the text ignoring case; -1 when none.
    int Find(std::u16string_view text) const;

  private:
    std::vector<std::u16string> items_;
    bool sorted_ = false;
};

} // namespace vesk::forms
