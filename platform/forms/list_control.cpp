/*
 * Holds the entries in one vector and adjusts the caller's selected index as insertions and
 * removals shift it. Indexes are checked before anything changes, so one out of range throws with
 * entries and selection untouched. Turning sorting off leaves the entries in their present order.
 */
#include "platform/forms/list_control.h"

#include <algorithm>

#include "platform/forms/collation.h"
#include "platform/forms/document_selection.h"
#include "platform/forms/forms_error.h"

namespace vesk::forms {

const std::u16string& ListEntries::Item(int index) const {
    if (index < 0 || index >= Count())
        throw FormsError(FormsErrorCode::OutOfRange, "no list entry " + std::to_string(index));
    return items_[static_cast<std::size_t>(index)];
}

void ListEntries::SetSorted(bool sorted) {
    sorted_ = sorted;
    if (sorted_)
        std::stable_sort(items_.begin(), items_.end(),
                         [](const auto& a, const auto& b) { return CompareCaptions(a, b) < 0; });
}

int ListEntries::Add(std::u16string text, int index, int& selected) {
    if (index < -1 || index > Count())
        throw FormsError(FormsErrorCode::OutOfRange, "no list place " + std::to_string(index));
    // The requested index is checked but then replaced. upper_bound needs items_ already in key
    // order and puts an equal caption after those present.
    if (sorted_) {
        const std::u16string key = SortKey(text);
        index = static_cast<int>(std::upper_bound(items_.begin(), items_.end(), key,
                                                  [](const std::u16string& k, const auto& item) {
                                                      return k < SortKey(item);
                                                  }) -
                                 items_.begin());
    } else if (index == -1) {
        index = Count();
    }
    items_.insert(items_.begin() + index, std::move(text));
    // Inserting at 2 moves a selected 2 to 3; -1 stays, as index is at least 0 by now.
    if (selected >= index) ++selected;
    return index;
}

void ListEntries::Remove(int index, int& selected) {
    // Called only for its range check, which must come before the erase.
    Item(index);
    items_.erase(items_.begin() + index);
    if (selected == index)
        selected = -1;
    else if (selected > index)
        --selected;
}

void ListEntries::Set(int index, std::u16string text) {
    Item(index);
    items_[static_cast<std::size_t>(index)] = std::move(text);
}

int ListEntries::Find(std::u16string_view text) const {
    return FindExact(items_, text);
}

} // namespace vesk::forms
