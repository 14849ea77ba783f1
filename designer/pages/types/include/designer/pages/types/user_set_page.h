// The page of a user attribute set or a user procedure set: its name, read only.
#pragma once

#include "cvo/types.h"
#include "designer/pages/rows/row_page.h"

namespace vesk::designer::pages {

class UserSetPage final : public rows::RowPage {
  public:
    // "InfoUserAttribute" or "InfoUserProcedure".
    explicit UserSetPage(std::u16string infoName);
    // args.first: the set, none when the workspace no longer has it.
    void Init(panel::IContainer& container, const panel::PageArgs& args) override;
    void InitTab(std::u16string_view tabKey) override;

  protected:
    bool Bound() const override { return set_ != nullptr; }

  private:
    com::Ptr<cvo::ICvUserSet> set_;
};

} // namespace vesk::designer::pages
