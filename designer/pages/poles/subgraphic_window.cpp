/*
 * Runs the sub-graphic page in a window with its own control manager and a live preview. The
 * setters supply the owner, name, kind and caller before Load, which borrows the opener's services
 * and creates the page. Resizing goes through the layout arithmetic and then into the grid and any
 * visible editor. Unload takes everything down and only then lets the caller save and display
 * itself.
 */
#include "designer/pages/poles/subgraphic_window.h"

#include "designer/strings/designer_strings.h"
#include "host_strings.h"

namespace vesk::designer::pages::poles {

// An edit counts as pending when a visible editor's text differs from column 1 of its row. The row
// is checked against the grid first, so an editor left on a vanished row counts as no edit.
bool EditPending(panel::ControlManager& manager) {
    const panel::Editor editor = manager.EdtControl();
    if (editor == panel::Editor::None || !manager.ControlOf(editor).Visible()) return false;
    const int row = manager.EdtRow();
    if (row < 0 || row >= manager.grid.Rows()) return false;
    return manager.TextOf(editor) != manager.grid.TextMatrix(row, 1);
}

SubGraphicWindow::SubGraphicWindow(panel::ControlManager& opener, PageMaker makePage)
    : opener_(opener), makePage_(std::move(makePage)),
      manager_(std::make_unique<panel::ControlManager>()) {}

SubGraphicWindow::~SubGraphicWindow() {
    manager_->SetInfo(nullptr);
}

std::u16string SubGraphicWindow::Caption() const {
    return DesignerStrings().Text(kSubSymbolEffectText);
}

std::u16string SubGraphicWindow::FrameCaption() const {
    return DesignerStrings().Text(kPreviewText);
}

std::u16string SubGraphicWindow::OkCaption() const {
    return DesignerStrings().Text(kOkText);
}

void SubGraphicWindow::Load() {
    panel::ControlManager& m = *manager_;
    m.SetCvcvo(opener_.Cvcvo());
    m.SetCvWorkspace(opener_.CvWorkspace());
    m.SetCvFont(opener_.CvFont());
    m.SetSymbolStore(opener_.Symbols());
    if (m.CurrentForm() == nullptr) m.SetCurrentForm(this);
    // The preview draws from the opener's symbol store, so without a store none is created and the
    // manager gets no preview.
    if (opener_.Symbols() != nullptr) {
        preview_ = std::make_unique<Preview>(*opener_.Symbols());
        preview_->AttachWindow(pictureWindow_);
        m.SetCvPreview(preview_.get());
    }
    m.grid.SetCols(2);
    // A grid width of 5655 gives columns of 2262 and 3393 twips.
    const ColumnWidths widths = ShareColumns(places_.grid.width, 40, 60);
    m.grid.SetColWidth(0, widths.label);
    m.grid.SetColWidth(1, widths.value);
    m.HideInformation();
    page_ = makePage_();
    m.SetInfo(&page_->Information());
    page_->Init(*this, owner_, subSymbol_, kind_);
}

void SubGraphicWindow::Unload() {
    // A missing page means nothing is loaded, which makes repeated calls harmless to the caller:
    // it is notified once per load.
    if (!page_) return;
    // The pointer is copied because caller_ is cleared before the caller's methods run.
    panel::IInformation* caller = caller_;
    // The page's editor is closed: an edit left in it is not the opener's business.
    manager_->SetInfo(nullptr);
    manager_->HideInformation();
    // The manager gives up its pointer before the preview itself is destroyed.
    manager_->SetCvPreview(nullptr);
    page_.reset();
    preview_.reset();
    owner_.Reset();
    caller_ = nullptr;
    if (caller != nullptr) {
        // This looks at the opener's manager, not this window's: the caller saves only when its
        // own editor holds unsaved text.
        if (EditPending(opener_)) caller->Save();
        caller->Display();
    }
}

void SubGraphicWindow::SetPictureWindow(int window) {
    pictureWindow_ = window;
    if (preview_) preview_->AttachWindow(window);
}

SubGraphicLayout SubGraphicWindow::SizeChanged(const WindowSize& size) {
    size_ = size;
    const SubGraphicLayout layout = LayOutSubGraphic(places_, size);
    // The places stay untouched here; the resize that snap causes brings a new call, which does
    // the layout.
    if (layout.step == LayoutStep::Snapped) {
        if (snap) snap(layout.outerWidth, layout.outerHeight);
        return layout;
    }
    if (layout.step != LayoutStep::LaidOut) return layout;
    // The result is stored because the next pass starts from these places.
    places_ = layout.places;
    {
        panel::ControlManager& m = *manager_;
        m.SetGridPlace(places_.grid);
        m.grid.SetClientSize(places_.grid.width, places_.grid.height);
        m.grid.SetColWidth(0, places_.columns.label);
        m.grid.SetColWidth(1, places_.columns.value);
        // An open editor sits over a grid cell, so it has to follow once the columns have changed.
        if (m.cmbList.Visible()) m.MoveCmbList();
        if (m.txtAscii.Visible()) m.MoveTxtAscii();
        if (m.picColor.Visible()) m.MovePicColor();
    }
    return layout;
}

panel::ControlManager& SubGraphicWindow::CtrlManager() {
    return *manager_;
}

void SubGraphicWindow::Resize() {
    // Repeats the layout for the last reported size.
    SizeChanged(size_);
}

} // namespace vesk::designer::pages::poles
