// A graphic type's page: its definition and data, and for a group the effects that draw its
// objects, the sub-symbols of its symbol and the flag models attached to it, with a preview of
// the group.
#pragma once

#include "cvo/types.h"
#include "designer/pages/effects/effect_target.h"
#include "designer/pages/page_factory.h"
#include "designer/pages/rows/row_page.h"

namespace vesk::designer::pages {

class GraphicTypePage final : public rows::RowPage,
                              public panel::IInformationExt,
                              public panel::IInformationSymbol {
  public:
    explicit GraphicTypePage(const PageContext& context);
    // args.first: the graphic type.
    void Init(panel::IContainer& container, const panel::PageArgs& args) override;
    void InitTab(std::u16string_view tabKey) override;
    void Display() override;
    void Save() override;

    void ClickOnAdd() override {}
    void ClickOnEdit() override {}
    void ClickOnDelete() override;
    void ClickOnFlag() override;

    std::u16string SymbolName() override;
    std::int16_t FontNumber() override;

    effects::TargetDecorator decorate;

  protected:
    bool Bound() const override { return type_ != nullptr; }

  private:
    bool Group();
    std::int32_t Class();
    bool NodeLike();
    bool LinkLike();
    com::Ptr<cvo::ICvWorkspace> Workspace();
    std::unique_ptr<effects::EffectTarget> Effects();
    std::vector<std::u16string> FlagModelNames();
    std::vector<std::u16string> SubSymbols();
    void ShowPreview();

    rows::Row Text(CaptionId caption, std::int32_t effect);
    rows::Row Word(CaptionId caption, std::int32_t effect);
    rows::Row ReadOnly(CaptionId caption, std::function<std::optional<std::u16string>()> value);
    rows::Row TypeName();
    rows::Row GraphicGroup();
    rows::Row Symbol();
    rows::Row PatternModel();
    rows::Row Font();
    rows::Row Symmetry();
    std::vector<rows::Row> SubSymbolRows();
    std::vector<rows::Row> FlagModelRows();

    PageContext context_;
    com::Ptr<cvo::ICvGraphicType> type_;
};

} // namespace vesk::designer::pages
