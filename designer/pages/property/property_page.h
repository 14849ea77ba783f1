// The page of a property of a graphic type, of one of four kinds: textual, discrete, bounded
// or direct. It shows and edits the property's definition (name, kind, value type or driven
// effect, status, associated attribute, display flag model), its label, legend and text
// settings, and lists the filters of a discrete or bounded property; a filter's row opens the
// filter-effect window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cvo/types.h"
#include "designer/pages/filter/filter_window.h"
#include "designer/pages/page_factory.h"
#include "designer/pages/rows/row_page.h"
#include "designer/panel/page_contracts.h"
#include "platform/com/unknown.h"

namespace vesk::designer::pages::property {

class PropertyPage final : public rows::RowPage, public panel::IInformationExt {
  public:
    explicit PropertyPage(const PageContext& context);
    ~PropertyPage() override;

    // args.first: the property.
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

    cvo::ICvProperty* Property() const { return property_.Get(); }
    // The 1-based position of the filter the preview shows.
    int CurrentFilter() const { return currentFilter_; }
    // The one filter-effect window of the page, made on first use.
    filter::FilterEffectWindow* FilterWindow() const { return window_.get(); }

  protected:
    bool Bound() const override { return static_cast<bool>(property_); }

  private:
    rows::PageTable BuildTable();
    std::int32_t Type();
    cvo::ICvGraphicType* GraphicType();
    std::int32_t GraphicClass();
    int FilterCount();
    std::u16string SelectedKey();
    void RefreshPreview();
    void DisplayFilters();
    // The label the tree shows the property by: its name, with its attribute when associated.
    std::u16string TreeLabel();
    std::u16string AttributeName();
    std::optional<std::u16string> Rename(const std::u16string& text);
    std::optional<std::u16string> Associate(const std::u16string& text);
    std::optional<std::u16string> ChangeGraphicEffect(const std::u16string& text);
    void OpenFilter(std::int32_t number);

    PageContext context_;
    com::Ptr<cvo::ICvProperty> property_;
    int currentFilter_ = 1;
    std::unique_ptr<filter::FilterEffectWindow> window_;
};

} // namespace vesk::designer::pages::property
