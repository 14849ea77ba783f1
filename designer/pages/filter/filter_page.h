// The page of one filter of a discrete or bounded property, one class over the filter kind:
// its value (discrete) or range (bounded), its graphic effects by tab, the effects of the
// sub-symbols of its symbol, its pattern models and a synthesis of what it sets. It is hosted
// by the filter-effect window, which gives it the filter and the property.
//
// Sub-symbols the user adds before setting any effect on them are remembered by the page
// only: nothing is written to the model until a real effect is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cvo/types.h"
#include "cvo/workspace.h"
#include "designer/pages/rows/row_page.h"
#include "designer/panel/model_dialog_openers.h"
#include "designer/panel/page_contracts.h"
#include "platform/com/unknown.h"

namespace vesk::designer::pages::filter {

// What differs between the two kinds of filter.
struct FilterKind {
    std::int32_t propertyType;  // 2060 discrete, 2061 bounded
    std::int32_t previewEffect; // the value the preview shows: the value or the lower bound
    bool bounded;
};
inline constexpr FilterKind kDiscreteFilter{2060, 1060, false};
inline constexpr FilterKind kBoundedFilter{2061, 1061, true};

// What the page reaches beyond its host's panel.
struct FilterServices {
    std::function<com::Ptr<cvo::ICvWorkspace>()> workspace;
    // Whether a name and value (discrete) or range (bounded) may be stored for the filter of
    // that number among the property's filters.
    std::function<bool(cvo::ICvProperty*, std::u16string_view name, std::u16string_view value,
                       std::int32_t number)>
        checkDiscrete;
    std::function<bool(cvo::ICvProperty*, std::u16string_view name, std::u16string_view lower,
                       std::u16string_view upper, std::int32_t number)>
        checkBounded;
    // The sub-graphic window of a sub-symbol of the filter; it has the caller save and display
    // when it closes.
    std::function<void(panel::IContainer& host, com::Ptr<com::IUnknown> owner,
                       std::u16string subSymbol, std::int16_t ownerKind,
                       panel::IInformation& caller)>
        openSubGraphicWindow;
    // The dialog that attaches one of the workspace's pattern models to the filter.
    std::function<void(panel::IContainer& host, com::Ptr<cvo::ICvPropertyFilter> filter)>
        openAddPatternModel;
    // The designer's model dialogs, used where no opener above is given.
    panel::ModelDialogOpeners* modelDialogs = nullptr;
};

class FilterPage final : public rows::RowPage,
                         public panel::IInformationExt,
                         public panel::IInformationSymbol {
  public:
    FilterPage(const FilterKind& kind, FilterServices services);

    // args.first: the filter; args.second: its property.
    void Init(panel::IContainer& container, const panel::PageArgs& args) override;

    void InitTab(std::u16string_view tabKey) override;
    void Display() override;
    void Save() override;
    panel::Editor SetEdtControl(int row) override;
    void clickOnExtBtn(int row) override;

    void ClickOnAdd() override;
    void ClickOnEdit() override {}
    void ClickOnDelete() override;
    void ClickOnFlag() override {}

    std::u16string SymbolName() override;
    std::int16_t FontNumber() override;

    // Removes the text-precision marks that list the filter's sub-symbols.
    void EraseSubsymbol();

    cvo::ICvPropertyFilter* Filter() const { return filter_.Get(); }
    cvo::ICvProperty* Property() const { return property_.Get(); }

  protected:
    bool Bound() const override { return static_cast<bool>(filter_); }

  private:
    rows::PageTable BuildTable();
    std::u16string SelectedKey();
    com::Ptr<cvo::ICvWorkspace> Workspace();
    cvo::ICvGraphicType* GraphicType();
    bool LinkGroup();
    bool HasSubSymbolsTab();
    bool HasSubSymbols();
    // The sub-symbols of the symbol the filter shows; nullopt when there is no such list.
    std::optional<std::vector<std::u16string>> SymbolSubSymbols();
    std::vector<std::u16string> SubSymbolRows();
    void DisplaySynthesis();
    void DisplaySubSymbols();
    void DisplayPatternModels();
    void RefreshPreview();
    std::u16string ValueText(std::int32_t effect);
    void CheckEntry(std::u16string_view name, std::u16string_view value, std::u16string_view lower,
                    std::u16string_view upper);
    std::int32_t Number();
    std::optional<std::u16string> SaveSymbol(const std::u16string& text);
    void MarkModified();

    FilterKind kind_;
    FilterServices services_;
    com::Ptr<cvo::ICvPropertyFilter> filter_;
    com::Ptr<cvo::ICvProperty> property_;
};

} // namespace vesk::designer::pages::filter
