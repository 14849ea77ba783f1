/*
 * Wraps the two window controllers in modal Qt dialogs, turning twips into pixels on the way in
 * and pixels into twips on resize. Each show function creates the controller, then the dialog over
 * it, then loads the page and runs the event loop. The dialogs hold references to their
 * controllers, so a controller has to outlive its dialog. Closing is routed back to the controller
 * before Qt finishes the dialog.
 */
#include "designer/pages/poles/qt_windows.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QResizeEvent>

#include "designer/components/qt_symbol_dialogs.h"
#include "designer/pages/poles/pole_page.h"
#include "designer/pages/poles/subgraphic_page.h"
#include "designer/panel/panel_widget.h"
#include "platform/forms/qt_convert.h"

namespace vesk::designer::pages::poles::qt {

using forms::qt::Px;
using forms::qt::Q;
using forms::qt::Twips;

namespace {

void Put(QWidget* widget, const forms::Rect& r) {
    widget->setGeometry(Px(widget, r.left), Px(widget, r.top), Px(widget, r.width),
                        Px(widget, r.height));
}

// Only children that exist at the time of the call are tagged, so the constructors call this after
// creating their widgets.
void HelpEverywhere(QWidget* window, int context) {
    window->setProperty("helpContext", context);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->setProperty("helpContext", context);
}

} // namespace

PoleDialog::PoleDialog(PoleWindow& window, QWidget* parent) : QDialog(parent), window_(window) {
    const PoleWindowPlaces& places = window.Places();
    setWindowTitle(Q(window.Caption()));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint);
    panel_ = new panel::qt::PanelWidget(window.CtrlManager(), this);
    Put(panel_, places.tabStrip);
    close_ = new QPushButton(Q(window.CloseCaption()), this);
    QFont bold = close_->font();
    bold.setBold(true);
    close_->setFont(bold);
    Put(close_, places.close);
    connect(close_, &QPushButton::clicked, this, [this] { reject(); });
    setFixedSize(Px(this, places.clientWidth), Px(this, places.clientHeight));
    HelpEverywhere(this, kPoleHelpContext);
}

// Escape and the Close button arrive with closeBox_ false and go through Close, which displays the
// caller. With the flag set, the window is only unloaded.
void PoleDialog::reject() {
    if (closeBox_)
        window_.Unload();
    else
        window_.Close();
    QDialog::reject();
}

void PoleDialog::closeEvent(QCloseEvent* event) {
    // QDialog::closeEvent calls reject() on a visible dialog, so the flag has to be set around
    // that call for reject() to tell the close box from Escape.
    closeBox_ = true;
    QDialog::closeEvent(event);
    closeBox_ = false;
}

SubGraphicDialog::SubGraphicDialog(SubGraphicWindow& window, QWidget* parent)
    : QDialog(parent), window_(window) {
    setWindowTitle(Q(window.Caption()));
    panel_ = new panel::qt::PanelWidget(window.CtrlManager(), this);
    frame_ = new QGroupBox(Q(window.FrameCaption()), this);
    picture_ = new designer::qt::EngineBox(Px(this, 3135), Px(this, 2775), frame_);
    picture_->move(Px(this, 120), Px(this, 240));
    // The controller keeps this handle, and Load later attaches the preview to it.
    window.SetPictureWindow(picture_->Window());
    ok_ = new QPushButton(Q(window.OkCaption()), this);
    connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
    // Snapping only enlarges: a dimension already above the requested one keeps its present size.
    window.snap = [this](std::int32_t width, std::int32_t height) {
        resize(std::max(this->width(), Px(this, width)),
               std::max(this->height(), Px(this, height)));
    };
    setMinimumSize(Px(this, kSubGraphicMinWidth), Px(this, kSubGraphicMinHeight));
    resize(Px(this, kSubGraphicClientWidth), Px(this, kSubGraphicClientHeight));
    HelpEverywhere(this, kSubGraphicHelpContext);
    // The first placement uses the controller's current places; later resize events recompute them
    // before calling Place again.
    Place();
}

SubGraphicDialog::~SubGraphicDialog() {
    // The picture box is destroyed with the dialog, so the controller has to drop its handle
    // first.
    window_.SetPictureWindow(0);
}

void SubGraphicDialog::Place() {
    const SubGraphicPlaces& p = window_.Places();
    Put(panel_, p.tabStrip);
    Put(frame_, p.frame);
    Put(ok_, p.ok);
}

void SubGraphicDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The layout checks its minimum against the outer size, frame included, but places the
    // controls by the client size, so both are passed.
    const QSize outer = frameGeometry().size();
    window_.SizeChanged({Twips(this, outer.width()), Twips(this, outer.height()),
                         Twips(this, width()), Twips(this, height()), isMinimized()});
    Place();
}

// Qt sends accept() and reject() through done(), which makes this the one place to unload for
// either way of closing.
void SubGraphicDialog::done(int result) {
    // OK and the close box alike: the opener saves an edit still open there and shows itself.
    window_.Unload();
    QDialog::done(result);
}

void ShowPoleWindow(QWidget* parent, panel::IContainer& host,
                    com::Ptr<cvo::ICvGraphicType> graphicType, std::u16string flagModel,
                    panel::IInformation& caller, const DialogHook& hook) {
    PoleWindow window(host.CtrlManager(), [] { return std::make_unique<PolePage>(); });
    window.Init(std::move(graphicType), std::move(flagModel), &caller);
    // Being declared after the window, the dialog is destroyed before the controller it refers to.
    PoleDialog dialog(window, parent);
    window.Load();
    if (hook) hook(dialog);
    dialog.exec();
    // Covers a dialog that ended without passing through reject(), where the page would still be
    // loaded.
    if (window.Loaded()) window.Unload();
}

void ShowSubGraphicWindow(QWidget* parent, panel::IContainer& host, com::Ptr<com::IUnknown> owner,
                          std::u16string subSymbol, std::int16_t ownerKind,
                          panel::IInformation& caller,
                          std::function<com::Ptr<cvo::ICvWorkspace>()> workspace,
                          const DialogHook& hook) {
    SubGraphicWindow window(host.CtrlManager(),
                            [workspace] { return std::make_unique<SubGraphicPage>(workspace); });
    window.SetObjet(std::move(owner));
    window.SetSymbName(std::move(subSymbol));
    // An owner kind of 1 selects a property filter; other values are taken as a graphic type.
    window.SetForW(ownerKind == 1 ? OwnerKind::PropertyFilter : OwnerKind::GraphicType);
    window.SetCurInfo(&caller);
    SubGraphicDialog dialog(window, parent);
    window.Load();
    if (hook) hook(dialog);
    dialog.exec();
    // After a normal close done() has already unloaded the window, and this second call returns at
    // once because no page is left.
    window.Unload();
}

} // namespace vesk::designer::pages::poles::qt
