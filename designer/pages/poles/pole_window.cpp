/*
 * Runs the pole page inside a window with its own control manager, apart from the opener's. Init
 * stores what to edit, Load borrows the opener's services, prepares the grid and creates the page,
 * and Close or Unload takes it down. Init must come before Load, which hands the stored graphic
 * type and flag model to the page.
 */
#include "designer/pages/poles/pole_window.h"

#include "designer/strings/designer_strings.h"
#include "host_strings.h"

namespace vesk::designer::pages::poles {

PoleWindow::PoleWindow(panel::ControlManager& opener, PageMaker makePage)
    : opener_(opener), makePage_(std::move(makePage)),
      manager_(std::make_unique<panel::ControlManager>()) {}

PoleWindow::~PoleWindow() {
    Unload();
}

void PoleWindow::Init(com::Ptr<cvo::ICvGraphicType> graphicType, std::u16string flagModel,
                      panel::IInformation* caller) {
    graphicType_ = std::move(graphicType);
    flagModel_ = std::move(flagModel);
    caller_ = caller;
}

std::u16string PoleWindow::Caption() const {
    return DesignerStrings().Text(kPoleEffectText);
}

std::u16string PoleWindow::CloseCaption() const {
    return DesignerStrings().Text(kCloseText);
}

void PoleWindow::Load() {
    panel::ControlManager& m = *manager_;
    m.SetCvcvo(opener_.Cvcvo());
    m.SetCvWorkspace(opener_.CvWorkspace());
    m.SetCvFont(opener_.CvFont());
    m.SetSymbolStore(opener_.Symbols());
    // A binding's widget, when one is on the panel, owns the pickers.
    if (m.CurrentForm() == nullptr) m.SetCurrentForm(this);
    m.SetGridPlace(places_.grid);
    m.grid.SetClientSize(places_.grid.width, places_.grid.height);
    m.HideInformation();
    Resize();
    page_ = makePage_();
    m.SetInfo(&page_->Information());
    // A fresh tab strip holds none of the page's keys: the page opens on its first tab.
    page_->Init(*this, graphicType_, flagModel_);
}

// The caller is displayed first because Unload clears caller_; calling Unload alone leaves the
// caller undisturbed.
void PoleWindow::Close() {
    if (caller_ != nullptr) caller_->Display();
    Unload();
}

void PoleWindow::Unload() {
    // The manager points at the page's information, so it must let go before the page is
    // destroyed.
    manager_->SetInfo(nullptr);
    manager_->HideInformation();
    page_.reset();
    graphicType_.Reset();
    caller_ = nullptr;
}

void PoleWindow::Refresh(std::u16string_view) {
    if (caller_ != nullptr) caller_->Display();
}

panel::ControlManager& PoleWindow::CtrlManager() {
    return *manager_;
}

void PoleWindow::Resize() {
    // With the default grid width of 5775 the columns become 2599 and 3176 twips, from 2598.75 and
    // 3176.25.
    const ColumnWidths widths = PoleColumns(places_.grid.width);
    manager_->grid.SetColWidth(0, widths.label);
    manager_->grid.SetColWidth(1, widths.value);
}

} // namespace vesk::designer::pages::poles
