/*
 * Shows tabs of caption and value rows in the grid of the container's ControlManager and keeps the
 * values in a RowStore under their captions. Init has to come first: Manager throws until a
 * container is bound. Display then fills the grid from the selected tab, and Save takes the
 * current grid row back to the store.
 */
#include "designer/panel/table_page.h"

#include <stdexcept>

#include "designer/panel/control_manager.h"

namespace vesk::designer::panel {

TablePage::TablePage(std::u16string name, std::vector<TableTab> tabs, RowStore& store)
    : name_(std::move(name)), tabs_(std::move(tabs)), store_(store) {}

ControlManager& TablePage::Manager() {
    if (container_ == nullptr) throw std::logic_error("the page is in no container");
    return container_->CtrlManager();
}

void TablePage::Init(IContainer& container) {
    container_ = &container;
    InitTab(Manager().tabStrip.SelectedKey());
}

void TablePage::InitTab(std::u16string_view tabKey) {
    ControlManager& m = Manager();
    m.tabStrip.Clear();
    for (const TableTab& tab : tabs_)
        if (m.IsVisible(name_, tab.key)) m.tabStrip.Add(0, tab.key, tab.key);
    if (m.tabStrip.Count() == 0) return;
    int index = 1;
    // The strip counts from 1, and a key that no visible tab carries leaves the first one
    // selected.
    for (int i = 1; i <= m.tabStrip.Count(); ++i)
        if (m.tabStrip.Item(i).key == tabKey) index = i;
    m.tabStrip.Select(index);
}

const TableTab* TablePage::CurrentTab() {
    const std::u16string key = Manager().tabStrip.SelectedKey();
    for (const TableTab& tab : tabs_)
        if (tab.key == key) return &tab;
    return nullptr;
}

void TablePage::Display() {
    ControlManager& m = Manager();
    m.HideInformation();
    m.ResetGrid(0, 2, 1, 0);
    const TableTab* tab = CurrentTab();
    int count = 0;
    if (tab != nullptr) {
        for (const TableRow& row : tab->rows) {
            // count is the next free grid row and hidden rows do not advance it: with A, a hidden
            // B and C, A lands in row 0, C in row 1 and count ends at 2.
            if (!m.IsVisible(name_, row.caption)) continue;
            if (row.section) m.SetSectionRow(count);
            m.grid.SetTextMatrix(count++, 0, row.caption);
        }
    }
    m.grid.SetRows(count);
    m.grid.SetCol(1);
    if (tab != nullptr)
        for (const TableRow& row : tab->rows) {
            if (row.section) continue;
            // Positions in the tab and in the grid differ once a row is hidden, so the row is
            // found by its caption; a negative answer skips it.
            const int at = m.GetRow(row.caption);
            if (at >= 0) m.grid.SetTextMatrix(at, 1, store_.Read(row.caption));
        }
    m.tabStrip.SetVisible(true);
    m.grid.SetVisible(true);
    container_->Resize();
}

Editor TablePage::SetEdtControl(int row) {
    ControlManager& m = Manager();
    if (!m.IsEditable(name_, m.grid.TextMatrix(row, 0))) return Editor::None;
    return m.SetEdtControl(row);
}

Editor TablePage::GetEdtControl(int row) {
    return Manager().GetEdtControl(row);
}

void TablePage::clickOnExtBtn(int row) {
    extensionClicks_.push_back(row);
}

void TablePage::Save() {
    ControlManager& m = Manager();
    const int row = m.grid.Row();
    const std::u16string caption = m.grid.TextMatrix(row, 0);
    const Editor editor = m.EdtControl();
    const std::u16string value =
        editor != Editor::None ? m.TextOf(editor) : m.grid.TextMatrix(row, 1);
    // An unchanged value does not reach the store, but the calls below still run.
    if (value != store_.Read(caption)) store_.Write(caption, value);
    m.grid.SetTextMatrix(row, 1, value);
    m.SavePictureColor();
    container_->Refresh(u"");
}

} // namespace vesk::designer::panel
