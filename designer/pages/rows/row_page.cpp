/*
 * Runs a page from a table of tabs and rows instead of page-specific code. Show keeps the
 * container and calls InitTab, which fills the tab strip; Display then turns the selected tab into
 * grid rows and keeps them in shown_. Later calls for editors, the extension button or saving find
 * their row through RowAt, which matches a grid line to shown_ by caption, so they depend on the
 * last Display. Both ways of saving end in RunSave: Save takes the text from the row's editor and
 * lets errors out, while Commit is handed the text and reports errors in a message box.
 */
#include "designer/pages/rows/row_page.h"

#include <algorithm>
#include <set>

#include "designer/panel/control_manager.h"
#include "designer/strings/caption_table.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"

namespace vesk::designer::pages::rows {

namespace {

constexpr std::u16string_view kProgramTitle = u"CvDesigner2.2";

// The empty test must come first: calling an empty std::function throws bad_function_call, and
// here an empty condition means yes.
bool Holds(const std::function<bool()>& condition) {
    return !condition || condition();
}

} // namespace

// runtime_error carries narrow text, so the message travels as UTF-8 and Commit decodes it again
// before showing it.
Refusal::Refusal(std::u16string_view message) : std::runtime_error(text::ToUtf8(message)) {}

RowPage::RowPage(std::u16string name) : name_(std::move(name)) {}

panel::IContainer& RowPage::Container() {
    if (container_ == nullptr) throw std::logic_error("the page is in no container");
    return *container_;
}

panel::ControlManager& RowPage::Manager() {
    return Container().CtrlManager();
}

std::u16string RowPage::Caption(CaptionId id) const {
    return CaptionTable()(id);
}

bool RowPage::IsRowVisible(std::u16string_view caption) {
    return Manager().IsVisible(name_, caption);
}

bool RowPage::IsRowEditable(std::u16string_view caption) {
    return Manager().IsEditable(name_, caption);
}

// The container is stored before InitTab, because Manager throws without it. Passing on the
// selected key keeps the user on the same tab when the next page has one with that key.
void RowPage::Show(panel::IContainer& container) {
    container_ = &container;
    InitTab(Manager().tabStrip.SelectedKey());
}

void RowPage::InitTab(std::u16string_view tabKey) {
    panel::ControlManager& m = Manager();
    m.tabStrip.Clear();
    for (const Tab& tab : table_.tabs)
        if (Holds(tab.condition) && (!tab.askVisible || IsRowVisible(tab.caption)))
            m.tabStrip.Add(0, tab.caption, tab.caption);
    if (m.tabStrip.Count() == 0) return;
    // Tabs count from 1, and an unknown key falls back to the first. With General, Effects and
    // Frame in the strip, the key of Frame selects 3 and a key no longer there selects 1.
    int index = 1;
    for (int i = 1; i <= m.tabStrip.Count(); ++i)
        if (m.tabStrip.Item(i).key == tabKey) index = i;
    m.tabStrip.Select(index);
}

bool RowPage::AllMode() {
    const std::u16string key = Manager().tabStrip.SelectedKey();
    for (const Tab& tab : table_.tabs)
        if (tab.caption == key) return tab.all;
    return false;
}

std::vector<Row> RowPage::CurrentRows() {
    const std::u16string key = Manager().tabStrip.SelectedKey();
    const Tab* selected = nullptr;
    for (const Tab& tab : table_.tabs)
        if (tab.caption == key && Holds(tab.condition)) selected = &tab;
    std::vector<Row> out;
    if (selected == nullptr) return out;
    // A hidden section hides the rows under it, also where sections are not written.
    const auto add = [&](const std::vector<Row>& rows, bool sections) {
        // Each call starts open, so rows ahead of the first section show, and a hidden section at
        // the end of one list does not swallow the rows of the next tab or those made by more.
        bool open = true;
        for (const Row& row : rows) {
            if (row.section) {
                open = Holds(row.condition) && IsRowVisible(row.caption);
                if (open && sections) out.push_back(row);
                continue;
            }
            if (open && Holds(row.condition) && IsRowVisible(row.caption)) out.push_back(row);
        }
    };
    if (!selected->all) {
        add(selected->rows, true);
        if (selected->more) add(selected->more(), true);
        return out;
    }
    add(selected->rows, false);
    for (const Tab& tab : table_.tabs) {
        if (tab.all || !tab.inAll || !Holds(tab.condition)) continue;
        add(tab.rows, false);
        if (tab.more) add(tab.more(), false);
    }
    // One row per caption: the first tab that has it gives it.
    std::set<std::u16string> seen;
    // insert reports false for a caption already seen. The selected tab's own rows were added
    // first, so they win over the same caption elsewhere.
    std::erase_if(out, [&](const Row& row) { return !seen.insert(row.caption).second; });
    return out;
}

void RowPage::Display() {
    panel::ControlManager& m = Manager();
    m.HideInformation();
    if (!Bound()) return;
    const bool all = AllMode();
    m.ResetGrid(all || table_.leftCaptions ? 1 : 0, 2, 1, 0);
    shown_ = CurrentRows();
    int count = 0;
    for (const Row& row : shown_) {
        if (row.section) m.SetSectionRow(count);
        m.grid.SetTextMatrix(count++, 0, row.caption);
    }
    m.grid.SetRows(count);
    if (all && count > 0) {
        m.grid.SetCol(0);
        m.grid.Sort(0);
    }
    m.grid.SetCol(m.grid.FixedCols());
    // Values go in after the captions are sorted, and each looks up its line by caption: on "All"
    // the position in shown_ no longer matches the grid line.
    for (const Row& row : shown_) {
        if (row.section || !row.value) continue;
        const int at = m.GetRow(row.caption);
        if (at < 0) continue;
        if (std::optional<std::u16string> text = row.value()) m.grid.SetTextMatrix(at, 1, *text);
    }
    m.tabStrip.SetVisible(true);
    m.grid.SetVisible(true);
    Container().Resize();
}

// Gives null for a line out of range, a section or an unknown caption. If GetRow places the
// caption on another line, the answer is null too, so a repeated caption cannot pass one line off
// as another. The pointer goes into shown_ and lasts until the next Display.
const Row* RowPage::RowAt(int gridRow) {
    panel::ControlManager& m = Manager();
    if (gridRow < 0 || gridRow >= m.grid.Rows() || m.grid.Cols() < 1) return nullptr;
    const std::u16string& caption = m.grid.TextMatrix(gridRow, 0);
    for (const Row& row : shown_)
        if (!row.section && row.caption == caption)
            return m.GetRow(caption) == gridRow ? &row : nullptr;
    return nullptr;
}

panel::Editor RowPage::SetEdtControl(int gridRow) {
    panel::ControlManager& m = Manager();
    if (gridRow < 0 || gridRow >= m.grid.Rows()) return panel::Editor::None;
    if (!IsRowEditable(m.grid.TextMatrix(gridRow, 0))) return panel::Editor::None;
    const Row* row = RowAt(gridRow);
    if (row != nullptr && row->prepare) return row->prepare(gridRow);
    return m.SetEdtControl(gridRow);
}

panel::Editor RowPage::GetEdtControl(int gridRow) {
    const Row* row = RowAt(gridRow);
    if (row != nullptr && row->prepare) return row->source;
    return Manager().GetEdtControl(gridRow);
}

void RowPage::clickOnExtBtn(int gridRow) {
    const Row* row = RowAt(gridRow);
    if (row != nullptr && row->extension) row->extension(gridRow);
}

CellText RowPage::RunSave(const Row& row, const std::u16string& text, int gridRow) {
    // The row is copied: a save may display the page again, which replaces the rows.
    const Row keep = row;
    CellText cell = keep.save(text);
    panel::ControlManager& m = Manager();
    // The save may have rebuilt the grid, so the line must still exist and carry the same caption
    // before the cell is written.
    if (cell && gridRow < m.grid.Rows() && m.grid.TextMatrix(gridRow, 0) == keep.caption)
        m.grid.SetTextMatrix(gridRow, 1, *cell);
    return cell;
}

void RowPage::Save() {
    if (!Bound()) return;
    panel::ControlManager& m = Manager();
    const int gridRow = m.grid.RowSel();
    const Row* row = RowAt(gridRow);
    if (row == nullptr || !row->save) return;
    const panel::Editor editor =
        row->source != panel::Editor::None ? row->source : m.GetEdtControl(gridRow);
    // A row without an editor of its own never takes another row's text.
    if (editor == panel::Editor::None) return;
    RunSave(*row, m.TextOf(editor), gridRow);
    m.SavePictureColor();
}

bool RowPage::Commit(int gridRow, const std::u16string& text) {
    const Row* row = RowAt(gridRow);
    if (row == nullptr || !row->save) return false;
    try {
        RunSave(*row, text, gridRow);
        return true;
    } catch (const std::exception& error) {
        ShowMessage(text::FromUtf8(error.what()));
        return false;
    }
}

void RowPage::ShowMessage(std::u16string_view message) {
    panel::HostForm* form = Manager().CurrentForm();
    win::MessageBox(form != nullptr ? form->Handle() : 0, message, kProgramTitle, win::MB_OK);
}

} // namespace vesk::designer::pages::rows
