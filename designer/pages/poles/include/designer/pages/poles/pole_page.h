// The pole page: the line, display and interaction effects of the pole that joins the flags of
// one flag model to the elements of one graphic type. It lives in the pole window, which it asks
// to refresh after every save so that the page behind the window shows the change.
#pragma once

#include "designer/pages/models/object_effects.h"
#include "designer/pages/poles/pole_window.h"
#include "designer/pages/rows/row_page.h"

namespace vesk::designer::pages::poles {

inline constexpr char16_t kPolePageName[] = u"InfoPole";

class PolePage final : public rows::RowPage, public PoleWindowPage {
  public:
    PolePage();

    void Init(panel::IContainer& container, com::Ptr<cvo::ICvGraphicType> graphicType,
              std::u16string flagModel) override;
    // From the model tree: the graphic type first; the flag model is not known there.
    void Init(panel::IContainer& container, const panel::PageArgs& args) override;
    panel::IInformation& Information() override { return *this; }

    void Save() override;

  protected:
    bool Bound() const override { return effects_.GraphicType() != nullptr; }

  private:
    models::PoleEffects effects_;
};

} // namespace vesk::designer::pages::poles
