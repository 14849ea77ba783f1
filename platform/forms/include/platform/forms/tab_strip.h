// A strip of tabs counted from 1, each with a key and a caption, over one shared page. Selecting
// a tab raises Click once, by code as by the user, even when it was already selected; clearing
// and adding raise nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::forms {

struct Tab {
    std::u16string key;
    std::u16string caption;
};

class TabStripView {
  public:
    virtual ~TabStripView() = default;
    virtual void TabsChanged() = 0;
    virtual void SelectionChanged() = 0;
    virtual void VisibleChanged() = 0;
};

class TabStrip {
  public:
    int Count() const { return static_cast<int>(tabs_.size()); }
    // FormsErrorCode::OutOfRange outside 1 to Count.
    const Tab& Item(int index) const;
    void Clear();
    // Inserts at index (1 to Count + 1; 0 appends) and returns the new tab's index. Keys are
    // exact and unique: FormsErrorCode::DuplicateKey for a key in use.
    int Add(int index, std::u16string key, std::u16string caption);
    // FormsErrorCode::OutOfRange outside 1 to Count. Removing the selected tab leaves none
    // selected; no Click is raised.
    void Remove(int index);
    // FormsErrorCode::NotFound when no tab has the key (compared exactly).
    int IndexOfKey(std::u16string_view key) const;

    // 0 when none is selected.
    int SelectedIndex() const { return selected_; }
    // The selected tab's key, "" when none is.
    std::u16string SelectedKey() const;
    void Select(int index);
    void SelectKey(std::u16string_view key) { Select(IndexOfKey(key)); }
    void UserSelect(int index) { Select(index); }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    std::function<void()> click;
    void SetView(TabStripView* view) { view_ = view; }

  private:
    std::vector<Tab> tabs_;
    int selected_ = 0;
    bool visible_ = true;
    TabStripView* view_ = nullptr;
};

} // namespace vesk::forms
