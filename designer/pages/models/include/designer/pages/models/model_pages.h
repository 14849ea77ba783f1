// The pages of flag models and pattern models: a name, unique among the workspace's models of
// that kind whatever the letter case, and the model's graphic effects, with the model drawn in
// the panel's preview after every display and save.
#pragma once

#include <functional>

#include "cvo/models.h"
#include "cvo/workspace.h"
#include "designer/pages/models/object_effects.h"
#include "designer/pages/rows/row_page.h"
#include "designer/panel/control_manager.h"

namespace vesk::designer::pages::models {

using WorkspaceOf = std::function<com::Ptr<cvo::ICvWorkspace>()>;

template <typename T>
class EffectModelPage : public rows::RowPage, public panel::IInformationSymbol {
  public:
    void Init(panel::IContainer& container, const panel::PageArgs& args) override;
    void Display() override;
    void Save() override;
    void InitTab(std::u16string_view tabKey) override;

    // No sub-symbols: the empty name.
    std::u16string SymbolName() override { return {}; }
    // The model's text font when it has one, else the workspace's.
    std::int16_t FontNumber() override;

  protected:
    EffectModelPage(std::u16string name, WorkspaceOf workspace);
    bool Bound() const override { return effects_.Object() != nullptr; }
    EffectsOf Effects() {
        return [this]() -> models::Effects& { return effects_; };
    }
    std::function<panel::FontList*()> Fonts() {
        return [this] { return Manager().CvFont(); };
    }
    // The "Name" row: refuses only a name that another model of the kind has in exactly the
    // same letters and case.
    rows::Row NameRow();
    // The "Text Font" row with the font picker behind its button.
    rows::Row TextFontRow(std::int32_t effect);
    // The names of every model of the kind, this one included.
    virtual std::vector<std::u16string> OtherNames() = 0;
    virtual void ShowPreview(std::u16string_view name) = 0;
    std::u16string ModelName();

    WorkspaceOf workspace_;
    OwnEffects<T> effects_;
};

class FlagModelPage final : public EffectModelPage<cvo::ICvFlagModel> {
  public:
    explicit FlagModelPage(WorkspaceOf workspace);

  private:
    std::vector<std::u16string> OtherNames() override;
    void ShowPreview(std::u16string_view name) override;
};

class PatternModelPage final : public EffectModelPage<cvo::ICvPatternModel> {
  public:
    explicit PatternModelPage(WorkspaceOf workspace);

  private:
    bool TextModel();
    std::vector<std::u16string> OtherNames() override;
    void ShowPreview(std::u16string_view name) override;
};

inline constexpr char16_t kFlagModelPageName[] = u"InfoFlagModel";
inline constexpr char16_t kPatternModelPageName[] = u"InfoPatternModel";

} // namespace vesk::designer::pages::models
