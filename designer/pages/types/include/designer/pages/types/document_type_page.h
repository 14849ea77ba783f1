// A document type's page: its name and parent, and as an element type its data source, query
// and identifier fields.
#pragma once

#include "cvo/types.h"
#include "designer/pages/page_factory.h"
#include "designer/pages/rows/row_page.h"

namespace vesk::designer::pages {

class DocumentTypePage final : public rows::RowPage {
  public:
    explicit DocumentTypePage(const PageContext& context);
    // args.first: the document type.
    void Init(panel::IContainer& container, const panel::PageArgs& args) override;

  protected:
    bool Bound() const override { return type_ != nullptr; }

  private:
    com::Ptr<cvo::ICvWorkspace> Workspace();

    PageContext context_;
    com::Ptr<cvo::ICvDocumentType> type_;
};

} // namespace vesk::designer::pages
