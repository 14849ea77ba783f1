// Menus as data: top menus with items and separators, each with a name, a caption (or the id of
// its caption in the string table), enabled, checked and visible states and a help context.
// Choosing an enabled, visible item runs its Click; F1 on a highlighted item shows its topic.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::forms {

class StringTable;

struct MenuItem {
    std::u16string name;
    std::u16string caption;
    std::int32_t captionId = 0; // set from the string table when not 0
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    int helpContext = 0;
    std::vector<MenuItem*> items;
    MenuItem* parent = nullptr;
};

class MenuBar {
  public:
    // Adds an item under parent (null for a top menu) and returns it; names are unique ignoring
    // case (FormsErrorCode::DuplicateKey), separators may go unnamed.
    MenuItem& Add(MenuItem* parent, std::u16string name, std::u16string caption,
                  std::int32_t captionId = 0);
    MenuItem& AddSeparator(MenuItem* parent, std::u16string name = {});
    const std::vector<MenuItem*>& TopMenus() const { return top_; }
    // Ignoring letter case; null when none has the name.
    MenuItem* Find(std::u16string_view name) const;
    // Every item, in the order added.
    std::vector<MenuItem*> Items() const;

    // Captions of items with a caption id from the table (FormsErrorCode::NotFound naming the
    // first id the table lacks, before anything changes).
    void ApplyCaptions(const StringTable& table);

    // The item's Click when it and its menus are enabled and visible; false otherwise.
    bool Choose(MenuItem& item);
    // F1 while the item is highlighted: its help context, else its menu's.
    bool Help(const MenuItem& item) const;

    std::function<void(MenuItem& item)> click;

  private:
    std::vector<std::unique_ptr<MenuItem>> all_;
    std::vector<MenuItem*> top_;
    std::unordered_map<std::u16string, MenuItem*> byName_;
};

} // namespace vesk::forms
