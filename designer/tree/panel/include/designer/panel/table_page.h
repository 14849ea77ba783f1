// A page whose tabs and rows are data, over a store of values by caption: the page the panel's
// tools, tests and benchmarks bind where no page of a model object is wanted. It follows the
// calling order every page follows, and saves only a value that differs from the stored one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "designer/panel/page_contracts.h"

namespace vesk::designer::panel {

// Values by caption, as the grid shows them.
class RowStore {
  public:
    virtual ~RowStore() = default;
    virtual std::u16string Read(std::u16string_view caption) = 0;
    virtual void Write(std::u16string_view caption, std::u16string_view value) = 0;
};

struct TableRow {
    std::u16string caption;
    bool section = false;
};

struct TableTab {
    std::u16string key;
    std::vector<TableRow> rows;
};

class TablePage : public IInformation, public IInformationSymbol {
  public:
    TablePage(std::u16string name, std::vector<TableTab> tabs, RowStore& store);

    // Shows the page in the container's panel, on the tab of the key selected there, else the
    // first.
    void Init(IContainer& container);

    void Save() override;
    void Display() override;
    Editor SetEdtControl(int row) override;
    Editor GetEdtControl(int row) override;
    void clickOnExtBtn(int row) override;
    std::u16string InfoName() const override { return name_; }
    void InitTab(std::u16string_view tabKey) override;

    std::u16string SymbolName() override { return symbolName; }
    std::int16_t FontNumber() override { return fontNumber; }
    std::u16string symbolName;
    std::int16_t fontNumber = 1;

    // Rows whose extension button was pressed, in order.
    const std::vector<int>& ExtensionClicks() const { return extensionClicks_; }

  private:
    ControlManager& Manager();
    const TableTab* CurrentTab();

    std::u16string name_;
    std::vector<TableTab> tabs_;
    RowStore& store_;
    IContainer* container_ = nullptr;
    std::vector<int> extensionClicks_;
};

} // namespace vesk::designer::panel
