/*
 * Runs one editing session on a filter, from Load to Unload. Load reads the property's type,
 * builds the panel, the preview and the matching page, and connects them before the page is
 * initialised; Unload undoes this in reverse and hands control back to the opener. In between,
 * button clicks go to the page, and LayOut passes the binding's measures through
 * LayOutFilterWindow and applies the resulting rectangles. PropertyF and the filter pointer for
 * its type have to be set before Load.
 */
#include "filter_window.h"

#include "cvo/enums.h"
#include "designer/pages/filter/model_calls.h"
#include "designer/strings/caption_table.h"
#include "platform/win/ui_services.h"

namespace vesk::designer::pages::filter {

namespace {

namespace C = caption;

constexpr std::u16string_view kProgramTitle = u"CvDesigner2.2";

std::u16string WindowText(CaptionId id) {
    return CaptionTable()(id);
}

} // namespace

// The click handlers capture this, and the positions set here hold until a layout places the
// controls.
FilterEffectWindow::FilterEffectWindow(Services services) : services_(std::move(services)) {
    btnAdd.click = [this] { Add(); };
    btnDelete.click = [this] { Delete(); };
    btnClose.click = [this] { Unload(); };
    btnClose.Cancel = true;
    btnAdd.Move(4560, 4440, 1935, 375);
    btnDelete.Move(4560, 5040, 1935, 375);
    btnClose.Move(4560, 5640, 1935, 375);
    frame.Move(240, 3360, 2895, 2655);
    picture.Move(120, 240, 2655, 2295);
}

// Destroying a loaded window does not run Unload, so neither the opener's Display nor closed is
// called.
FilterEffectWindow::~FilterEffectWindow() = default;

// Throws until the first Load; after Unload it still returns the last panel, because Unload keeps
// manager_.
panel::ControlManager& FilterEffectWindow::CtrlManager() {
    if (!manager_) throw rows::Refusal(u"The filter window is not open");
    return *manager_;
}

void FilterEffectWindow::Load() {
    title = WindowText(C::FilterEffects);
    std::int32_t type = 0;
    // The type is read before any state changes, so an exception here leaves loaded_ and the
    // previous panel as they were.
    Check(Need(PropertyF)->GetType(&type));
    manager_ = std::make_unique<panel::ControlManager>();
    panel::ControlManager& m = *manager_;
    // Set before the page's Init, so that a Refresh or Resize during it gets past LayOut's guard
    // and Unload can clean up if Init throws.
    loaded_ = true;
    if (type == cvo::cvDiscretePropertyType)
        page_ = std::make_unique<FilterPage>(kDiscreteFilter, services_.filter);
    else if (type == cvo::cvBoundedPropertyType)
        page_ = std::make_unique<FilterPage>(kBoundedFilter, services_.filter);
    else
        page_ = nullptr;
    m.SetCvcvo(services_.application);
    m.SetCvWorkspace(services_.panelWorkspace);
    m.SetCvFont(services_.fonts);
    if (services_.symbols != nullptr) m.SetSymbolStore(services_.symbols);
    m.SetFrame(&frame);
    m.SetPicturePreview(&picture);
    btnAdd.SetCaption(WindowText(C::AddSubSymbol));
    btnDelete.SetCaption(WindowText(C::DeleteSubSymbol));
    btnClose.SetCaption(WindowText(C::CloseC));
    frameCaption = WindowText(C::Preview);
    m.HideInformation();
    btnDelete.SetEnabled(false);
    if (!preview_ && services_.symbols != nullptr)
        preview_ = std::make_unique<Preview>(*services_.symbols);
    m.SetCvPreview(preview_.get());
    for (forms::Placement* control :
         {static_cast<forms::Placement*>(&btnAdd), static_cast<forms::Placement*>(&btnDelete),
          static_cast<forms::Placement*>(&btnClose), &frame, &picture})
        control->SetHelpContext(kFilterWindowHelp);
    // A property of another type leaves the window open with a panel but no page, and Add then
    // does nothing.
    if (!page_) return;
    m.SetInfo(page_.get());
    const com::Ptr<cvo::ICvPropertyFilter>& filter =
        type == cvo::cvDiscretePropertyType ? DiscreteF : BoundedF;
    page_->Init(*this, panel::PageArgs{.first = filter, .second = PropertyF});
}

void FilterEffectWindow::Unload() {
    if (!loaded_) return;
    // Cleared first, so that a nested Unload from the calls below returns at once and LayOut does
    // nothing meanwhile.
    loaded_ = false;
    manager_->HideInformation();
    // The panel outlives the page and the preview and was given raw pointers to both, so these are
    // cleared before the objects are destroyed.
    manager_->SetInfo(nullptr);
    manager_->SetCvPreview(nullptr);
    page_.reset();
    preview_.reset();
    if (ParentInfo != nullptr) ParentInfo->Display();
    PropertyF = nullptr;
    BoundedF = nullptr;
    DiscreteF = nullptr;
    if (closed) closed();
}

void FilterEffectWindow::LayOut() {
    if (!loaded_ || !measure) return;
    FilterWindowInput in = measure();
    in.gridColumns = manager_->grid.Cols();
    const FilterWindowLayout l = LayOutFilterWindow(in);
    if (l.resizeTo) {
        if (resizeWindow) resizeWindow(l.resizeTo->width, l.resizeTo->height);
        return;
    }
    if (!l.placed) return;
    panel::ControlManager& m = *manager_;
    // The panel places its grid itself; where its cells are narrower than the layout's grid (a
    // scroll bar takes its share), the columns share what is there.
    std::vector<std::int32_t> widths = l.columnWidths;
    // A client width of 0 keeps the layout's widths. With two columns, a client width of 6000
    // against a grid of 6135 gives 2100 and 3900.
    if (m.grid.ClientWidth() > 0 && m.grid.ClientWidth() < l.grid.width)
        widths = FilterGridColumnWidths(m.grid.Cols(), m.grid.ClientWidth());
    for (std::size_t c = 0; c < widths.size(); ++c)
        m.grid.SetColWidth(static_cast<int>(c), widths[c]);
    frame.Move(l.frame.left, l.frame.top, l.frame.width, l.frame.height);
    btnAdd.Move(l.add.left, l.add.top, l.add.width, l.add.height);
    btnDelete.Move(l.del.left, l.del.top, l.del.width, l.del.height);
    btnClose.Move(l.close.left, l.close.top, l.close.width, l.close.height);
    tabStripPlace = l.tabStrip;
    // The in-place editors are moved last, once the columns have their new widths, and hidden ones
    // are left where they are.
    if (m.cmbList.Visible()) m.MoveCmbList();
    if (m.txtAscii.Visible()) m.MoveTxtAscii();
    if (m.txtUnicode.Visible()) m.MoveTxtUnicode();
    if (m.btnExt.Visible()) m.MoveBtnExt();
    if (m.btnBrw.Visible()) m.MoveBtnBrw();
    if (m.picColor.Visible()) m.MovePicColor();
}

void FilterEffectWindow::MarkModified() {
    if (services_.application != nullptr) services_.application->SetModified(true);
}

void FilterEffectWindow::Add() {
    if (page_) page_->ClickOnAdd();
}

void FilterEffectWindow::Delete() {
    const int answer = win::MessageBox(0, WindowText(C::AreYouSure), kProgramTitle, win::MB_YESNO);
    if (answer != win::IDYES) return;
    if (page_) page_->ClickOnDelete();
    // Yes marks the model modified whether or not anything was removed.
    MarkModified();
}

} // namespace vesk::designer::pages::filter
