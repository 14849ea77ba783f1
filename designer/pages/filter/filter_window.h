// The filter-effect window: one filter of a discrete or bounded property edited on its own,
// in a panel of its own (tab strip, grid, in-place editors), with a preview and the Add,
// Delete and Close buttons. It hosts the filter page of the property's kind. The controller
// holds the controls as the forms layer's models; a Qt dialog binds them and shows it modally.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cvo/types.h"
#include "designer/components/preview.h"
#include "designer/components/symbol_store.h"
#include "designer/pages/filter/filter_page.h"
#include "designer/pages/filter/filter_window_layout.h"
#include "designer/panel/application.h"
#include "designer/panel/control_manager.h"
#include "designer/panel/page_contracts.h"
#include "designer/panel/panel_sources.h"
#include "platform/forms/buttons.h"

namespace vesk::designer::pages::filter {

inline constexpr int kFilterWindowHelp = 1313;

class FilterEffectWindow final : public panel::IContainer {
  public:
    struct Services {
        FilterServices filter;
        panel::Application* application = nullptr;
        panel::PanelWorkspace* panelWorkspace = nullptr;
        panel::FontList* fonts = nullptr;
        SymbolStore* symbols = nullptr;
    };

    explicit FilterEffectWindow(Services services);
    ~FilterEffectWindow() override;

    // Set by the opener before the window is shown.
    panel::IInformation* ParentInfo = nullptr;
    com::Ptr<cvo::ICvProperty> PropertyF;
    com::Ptr<cvo::ICvPropertyFilter> DiscreteF;
    com::Ptr<cvo::ICvPropertyFilter> BoundedF;

    // Builds the panel, the page of the property's kind and the preview, and shows the
    // filter's first tab; the dialog calls it when it opens.
    void Load();
    // Displays the opener's page again and lets go of the filter, the page and the panel.
    void Unload();
    bool Loaded() const { return loaded_; }

    // The controls.
    std::u16string title;
    forms::Button btnAdd;
    forms::Button btnDelete;
    forms::Button btnClose;
    forms::Placement frame;
    forms::Placement picture;
    std::u16string frameCaption;
    // The tab strip's place, in twips, from the last layout.
    forms::Rect tabStripPlace{240, 240, 6255, 3015};

    // The panel (kept after closing, for widgets still bound to it, until the next load), the
    // page (null for a property that has no filters, or closed) and the preview.
    panel::ControlManager* Manager() const { return manager_.get(); }
    FilterPage* Page() const { return page_.get(); }
    Preview* PreviewObject() const { return preview_.get(); }

    // Lays the controls out for the window's measures; the binding sets both functions.
    void LayOut();
    std::function<FilterWindowInput()> measure;
    // The window is to take this outer size (it lays out again when it has).
    std::function<void(std::int32_t width, std::int32_t height)> resizeWindow;
    // The dialog hides when the window closes.
    std::function<void()> closed;

    // IContainer.
    void Refresh(std::u16string_view) override { LayOut(); }
    panel::ControlManager& CtrlManager() override;
    forms::Button* BtnAdd() override { return &btnAdd; }
    forms::Button* BtnDelete() override { return &btnDelete; }
    forms::Button* BtnEdit() override { return nullptr; }
    forms::Button* BtnAddFlag() override { return nullptr; }
    void Resize() override { LayOut(); }

  private:
    void Add();
    void Delete();
    void MarkModified();

    Services services_;
    std::unique_ptr<panel::ControlManager> manager_;
    std::unique_ptr<FilterPage> page_;
    std::unique_ptr<Preview> preview_;
    bool loaded_ = false;
};

} // namespace vesk::designer::pages::filter
