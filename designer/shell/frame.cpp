/*
 * Builds the main window's menus, toolbars and status panels from the command tables, then finds
 * menu items by name. The name is the link both ways: Item goes from a name to the live item,
 * EntryOf from an item back to its table row.
 */
#include "designer/shell/frame.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "designer/shell/texts.h"
#include "platform/forms/forms_error.h"
#include "platform/text/utf.h"

namespace vesk::designer::shell {

using forms::PanelStyle;

// Panels count from 1, so kUserSpacePanel (3) is the last text panel, before date and time.
Frame::Frame()
    : status({PanelStyle::Text, PanelStyle::Text, PanelStyle::Text, PanelStyle::Date,
              PanelStyle::Time}) {
    for (const MenuEntry& e : MenuTable()) {
        // A parent must already be in the bar, so table order matters: one not found gives the
        // same null as a top menu.
        forms::MenuItem* menu = e.menu.empty() ? nullptr : menus.Find(e.menu);
        forms::MenuItem& item =
            e.separator ? menus.AddSeparator(menu, std::u16string(e.name))
                        : menus.Add(menu, std::u16string(e.name), std::u16string(e.caption));
        item.helpContext = e.help;
    }
    for (const ButtonEntry& e : ButtonTable()) {
        forms::ToolButton button;
        button.key = e.key;
        button.tag = e.tag;
        button.imageKey = e.image;
        button.separator = e.image.empty();
        Bar(e.toolbar).Add(std::move(button));
    }
    status.SetText(kStatusPanel, std::u16string(kStatusDesignText));
    // The workspace menu is shown by the start-up.
    Item(u"mnuWorkspace").visible = false;
}

forms::MenuItem& Frame::Item(std::u16string_view name) {
    // The const overload does the lookup and the throw; the cast only removes the const added
    // here.
    return const_cast<forms::MenuItem&>(std::as_const(*this).Item(name));
}

const forms::MenuItem& Frame::Item(std::u16string_view name) const {
    forms::MenuItem* item = menus.Find(name);
    if (item == nullptr)
        throw forms::FormsError(forms::FormsErrorCode::NotFound,
                                "no menu item " + text::ToUtf8(name));
    return *item;
}

const MenuEntry* Frame::EntryOf(const forms::MenuItem& item) {
    // Built on the first call and kept; it points into the table, whose rows must outlive it. For
    // a duplicate name, emplace keeps the first row.
    static const std::unordered_map<std::u16string_view, const MenuEntry*> byName = [] {
        std::unordered_map<std::u16string_view, const MenuEntry*> map;
        for (const MenuEntry& e : MenuTable())
            map.emplace(e.name, &e);
        return map;
    }();
    const auto found = byName.find(item.name);
    return found != byName.end() ? found->second : nullptr;
}

std::array<std::u16string, 4> Frame::RecentEntries() const {
    std::array<std::u16string, 4> out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = Item(kRecentItems[i]).caption;
    return out;
}

} // namespace vesk::designer::shell
