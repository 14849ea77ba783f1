/*
 * Shows a single name row while a set is bound, and an emptied grid otherwise. Init binds the set
 * before showing the page, since InitTab chooses between the two by what is bound.
 */
#include "designer/pages/types/user_set_page.h"

#include "designer/pages/types/type_rows.h"
#include "designer/panel/control_manager.h"
#include "designer/strings/caption_table.h"

namespace vesk::designer::pages {

namespace c = caption;

UserSetPage::UserSetPage(std::u16string infoName) : RowPage(std::move(infoName)) {
    rows::Row name;
    name.caption = Caption(c::name);
    // Dereferences the set unchecked, so it may run only while the page is bound.
    name.value = [this]() -> std::optional<std::u16string> { return NameOf(*set_); };
    // No editor and no save handler together keep the name read only.
    name.prepare = [](int) { return panel::Editor::None; };
    rows::PageTable table;
    table.tabs = {{Caption(c::General), {name}}};
    table.leftCaptions = true;
    SetTable(std::move(table));
}

void UserSetPage::Init(panel::IContainer& container, const panel::PageArgs& args) {
    set_ = args.first.As<cvo::ICvUserSet>();
    Show(container);
}

void UserSetPage::InitTab(std::u16string_view tabKey) {
    if (Bound()) {
        RowPage::InitTab(tabKey);
        return;
    }
    // A set the workspace no longer has: nothing of the page before stays on show.
    panel::ControlManager& m = Manager();
    m.tabStrip.Clear();
    m.HideInformation();
    m.ResetGrid(1, 2, 1, 0);
    m.grid.SetRows(0);
}

} // namespace vesk::designer::pages
