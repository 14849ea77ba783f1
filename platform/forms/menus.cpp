/*
 * Keeps a tree of menu items and carries out the user's choices on it. Add is where items are
 * made: all_ owns them, while top_, the parents' lists and byName_ only point to them, so a
 * returned reference stays good as more are added. Choose and Help both climb the parent links
 * from an item.
 */
#include "platform/forms/menus.h"

#include "platform/forms/forms_error.h"
#include "platform/forms/help.h"
#include "platform/forms/string_table.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"

namespace vesk::forms {

MenuItem& MenuBar::Add(MenuItem* parent, std::u16string name, std::u16string caption,
                       std::int32_t captionId) {
    const std::u16string key = text::FoldCase(name);
    // Tested before anything is stored, so a duplicate leaves the menus as they were. Names
    // differing only in case clash; unnamed items may repeat, but Find can't reach them.
    if (!name.empty() && byName_.contains(key))
        throw FormsError(FormsErrorCode::DuplicateKey,
                         "a menu item is already named " + text::ToUtf8(name));
    auto item = std::make_unique<MenuItem>();
    item->name = std::move(name);
    item->caption = std::move(caption);
    item->captionId = captionId;
    item->parent = parent;
    MenuItem& added = *item;
    all_.push_back(std::move(item));
    (parent != nullptr ? parent->items : top_).push_back(&added);
    if (!added.name.empty()) byName_.emplace(key, &added);
    return added;
}

MenuItem& MenuBar::AddSeparator(MenuItem* parent, std::u16string name) {
    MenuItem& item = Add(parent, std::move(name), u"-");
    item.separator = true;
    return item;
}

MenuItem* MenuBar::Find(std::u16string_view name) const {
    const auto found = byName_.find(text::FoldCase(name));
    return found != byName_.end() ? found->second : nullptr;
}

std::vector<MenuItem*> MenuBar::Items() const {
    std::vector<MenuItem*> items;
    for (const auto& item : all_)
        items.push_back(item.get());
    return items;
}

void MenuBar::ApplyCaptions(const StringTable& table) {
    // Looks up each id before any caption changes, so a lookup that throws leaves the old captions
    // whole.
    for (const auto& item : all_)
        if (item->captionId != 0) table.Text(item->captionId);
    for (const auto& item : all_)
        if (item->captionId != 0) item->caption = table.Text(item->captionId);
}

bool MenuBar::Choose(MenuItem& item) {
    if (item.separator) return false;
    // A disabled or hidden menu also blocks the items beneath it, however deep.
    for (const MenuItem* m = &item; m != nullptr; m = m->parent)
        if (!m->enabled || !m->visible) return false;
    if (click) click(item);
    return true;
}

bool MenuBar::Help(const MenuItem& item) const {
    std::vector<int> contexts;
    // Contexts run from the item itself outward to its top-level menu.
    for (const MenuItem* m = &item; m != nullptr; m = m->parent)
        contexts.push_back(m->helpContext);
    return ShowHelpFor(contexts);
}

} // namespace vesk::forms
