// The data source page: a data source's name, kind, whether it allows parameterized queries
// and whether it opens with the session. No row is edited in place; the panel's Edit button,
// and the model tree's create and edit commands through Edit, open the data source dialog.
#pragma once

#include "cvo/workspace.h"
#include "designer/pages/page_factory.h"
#include "designer/pages/rows/row_page.h"

namespace vesk::designer::pages {

class DataSourcePage final : public rows::RowPage, public panel::IInformationExt {
  public:
    explicit DataSourcePage(const PageContext& context);

    void Init(panel::IContainer& container, const panel::PageArgs& args) override;
    void InitTab(std::u16string_view tabKey) override;
    void Display() override;

    // Opens the dialog on the source of that name (a new one when none has it) and shows the
    // page again; the name of the source the dialog hands back, else the name given. Without
    // a workspace nothing opens.
    std::u16string Edit(std::u16string_view name, bool selectInTree);

    void ClickOnAdd() override {}
    void ClickOnEdit() override;
    void ClickOnDelete() override {}
    void ClickOnFlag() override {}

  protected:
    bool Bound() const override { return source_ != nullptr; }

  private:
    PageContext context_;
    com::Ptr<cvo::ICvDataSource> source_;
};

} // namespace vesk::designer::pages
