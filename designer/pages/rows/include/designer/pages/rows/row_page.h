// The one engine of the model-object pages: InitTab, Display, SetEdtControl, GetEdtControl,
// clickOnExtBtn and Save run over a PageTable, in the calling order every page follows. A page
// derives from it, builds its table (rows read the page's current object through their
// functions), binds its objects in Init and then calls Show.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "designer/pages/rows/row_table.h"
#include "designer/panel/model_page.h"
#include "designer/strings/caption_ids.h"

namespace vesk::designer::panel {
class ControlManager;
}

namespace vesk::designer::pages::rows {

// A check of the page's own refused the text: the message is shown, nothing is written.
class Refusal : public std::runtime_error {
  public:
    explicit Refusal(std::u16string_view message);
};

class RowPage : public panel::ModelPage {
  public:
    explicit RowPage(std::u16string name);

    void Save() override;
    void Display() override;
    panel::Editor SetEdtControl(int row) override;
    panel::Editor GetEdtControl(int row) override;
    void clickOnExtBtn(int row) override;
    std::u16string InfoName() const override { return name_; }
    void InitTab(std::u16string_view tabKey) override;

    // The rows the current tab shows, in the order written before any sort; sections included.
    std::vector<Row> CurrentRows();
    const PageTable& Table() const { return table_; }

  protected:
    void SetTable(PageTable table) { table_ = std::move(table); }
    // Keeps the container and builds the tabs, keeping the selected tab's key.
    void Show(panel::IContainer& container);
    // False while the page has no object: Display then only hides the editors.
    virtual bool Bound() const { return true; }

    panel::ControlManager& Manager();
    panel::IContainer& Container();
    bool HasContainer() const { return container_ != nullptr; }
    std::u16string Caption(CaptionId id) const;
    bool IsRowVisible(std::u16string_view caption);
    bool IsRowEditable(std::u16string_view caption);
    // Runs the save of the row at that grid row with a text of the page's own (a picked folder):
    // the cell shows the result; an error is shown in a message box and leaves the cell.
    // True when saved.
    bool Commit(int gridRow, const std::u16string& text);
    // The row of the current tab whose caption the grid row shows, or nullptr.
    const Row* RowAt(int gridRow);
    // Shows a message with the OK button.
    void ShowMessage(std::u16string_view text);

  private:
    bool AllMode();
    CellText RunSave(const Row& row, const std::u16string& text, int gridRow);

    std::u16string name_;
    PageTable table_;
    panel::IContainer* container_ = nullptr;
    // The rows of the last display, found again by caption.
    std::vector<Row> shown_;
};

} // namespace vesk::designer::pages::rows
