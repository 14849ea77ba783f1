// The sub-graphic page: the line, fill and text effects, the geometry and the visibility that a
// graphic type or a property filter gives one named sub-symbol of its symbol. It lives in the
// sub-graphic window; after every display and save it shows the owner's symbol in the window's
// preview and redraws the open documents.
#pragma once

#include <functional>

#include "cvo/workspace.h"
#include "designer/pages/models/object_effects.h"
#include "designer/pages/poles/subgraphic_window.h"
#include "designer/pages/rows/row_page.h"

namespace vesk::designer::pages::poles {

inline constexpr char16_t kSubGraphicPageName[] = u"InfoSubGraphic";

class SubGraphicPage final : public rows::RowPage, public SubGraphicWindowPage {
  public:
    // The workspace whose open documents are redrawn after a change; may answer null.
    explicit SubGraphicPage(std::function<com::Ptr<cvo::ICvWorkspace>()> workspace = {});

    void Init(panel::IContainer& container, com::Ptr<com::IUnknown> owner, std::u16string subSymbol,
              OwnerKind kind) override;
    // From the model tree: the owner first; the sub-symbol is not known there.
    void Init(panel::IContainer& container, const panel::PageArgs& args) override;
    panel::IInformation& Information() override { return *this; }

    void Display() override;
    void Save() override;

  protected:
    bool Bound() const override { return effects_.Bound(); }

  private:
    void RefreshPreview();

    std::function<com::Ptr<cvo::ICvWorkspace>()> workspace_;
    models::SubSymbolEffects effects_;
    OwnerKind kind_ = OwnerKind::GraphicType;
};

} // namespace vesk::designer::pages::poles
