/*
 * Keeps a row of tabs, numbered from 1, with selected_ at 0 when none is chosen. Add and Remove
 * shift selected_ so that it stays on the same tab, or clear it when that tab goes. The view, if
 * there is one, is told after the state has been updated.
 */
#include "platform/forms/tab_strip.h"

#include "platform/forms/forms_error.h"
#include "platform/text/utf.h"

namespace vesk::forms {

const Tab& TabStrip::Item(int index) const {
    if (index < 1 || index > Count())
        throw FormsError(FormsErrorCode::OutOfRange, "no tab " + std::to_string(index));
    return tabs_[static_cast<std::size_t>(index - 1)];
}

void TabStrip::Clear() {
    tabs_.clear();
    selected_ = 0;
    if (view_ != nullptr) view_->TabsChanged();
}

int TabStrip::Add(int index, std::u16string key, std::u16string caption) {
    if (index == 0) index = Count() + 1;
    // Count() + 1 is a valid place: after the last tab.
    if (index < 1 || index > Count() + 1)
        throw FormsError(FormsErrorCode::OutOfRange, "no tab place " + std::to_string(index));
    for (const Tab& tab : tabs_)
        if (!key.empty() && tab.key == key)
            throw FormsError(FormsErrorCode::DuplicateKey,
                             "a tab already has the key \"" + text::ToUtf8(key) + "\"");
    tabs_.insert(tabs_.begin() + (index - 1), Tab{std::move(key), std::move(caption)});
    // With tab 2 selected, adding at 2 pushes it to 3, while adding at 3 leaves it.
    if (selected_ >= index) ++selected_;
    if (view_ != nullptr) view_->TabsChanged();
    return index;
}

void TabStrip::Remove(int index) {
    Item(index);
    tabs_.erase(tabs_.begin() + (index - 1));
    if (selected_ == index)
        selected_ = 0;
    else if (selected_ > index)
        --selected_;
    if (view_ != nullptr) view_->TabsChanged();
}

// Add lets several tabs have an empty key, so an empty key here finds the first of them.
int TabStrip::IndexOfKey(std::u16string_view key) const {
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].key == key) return static_cast<int>(i) + 1;
    throw FormsError(FormsErrorCode::NotFound, "no tab has the key \"" + text::ToUtf8(key) + "\"");
}

std::u16string TabStrip::SelectedKey() const {
    return selected_ == 0 ? std::u16string() : Item(selected_).key;
}

// Choosing the selected tab again still tells the view and then calls click.
void TabStrip::Select(int index) {
    Item(index);
    selected_ = index;
    if (view_ != nullptr) view_->SelectionChanged();
    if (click) click();
}

void TabStrip::SetVisible(bool visible) {
    visible_ = visible;
    if (view_ != nullptr) view_->VisibleChanged();
}

} // namespace vesk::forms
