// The workspace's page: its folders, default symbols, margins and switches, its default line,
// fill and text effects, and how selected objects are highlighted.
#pragma once

#include <memory>

#include "cvo/workspace.h"
#include "designer/pages/effects/effect_target.h"
#include "designer/pages/rows/row_page.h"
#include "designer/panel/page_contracts.h"

namespace vesk::designer::pages {

class WorkspacePage final : public rows::RowPage, public panel::IInformationSymbol {
  public:
    WorkspacePage();

    // args.first: the workspace.
    void Init(panel::IContainer& container, const panel::PageArgs& args) override;
    std::u16string SymbolName() override { return {}; }
    std::int16_t FontNumber() override;

    // Wraps every effect target the page writes through (tools and tests record with it).
    effects::TargetDecorator decorate;

  protected:
    bool Bound() const override { return workspace_ != nullptr; }

  private:
    std::unique_ptr<effects::EffectTarget> Effects();
    std::unique_ptr<effects::EffectTarget> Highlighting();
    rows::Row Plain(CaptionId caption, std::int32_t effect);
    rows::Row Word(CaptionId caption, std::int32_t effect);
    rows::Row Symbol(CaptionId caption, std::int32_t effect);
    rows::Row Folder(CaptionId caption, std::int32_t effect);
    rows::Row Font();
    rows::Row Light(CaptionId caption, std::int32_t effect, bool word);
    void ChooseFolder(int gridRow);

    com::Ptr<cvo::ICvWorkspace> workspace_;
};

} // namespace vesk::designer::pages
