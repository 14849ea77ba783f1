/*
 * Runs a FilterEffectWindow as a modal Qt dialog in which the window holds the state and the
 * widgets are refreshed from it. A click goes to the model button and a resize to LayOut, and Sync
 * then copies captions, visibility and placement back to the widgets. In the other direction the
 * window reaches the dialog through the callbacks measure, resizeWindow and closed, set in the
 * constructor and cleared in the destructor. The dialog keeps only a reference, so the window must
 * outlive it.
 */
#include "filter_window_dialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QResizeEvent>

#include "designer/components/qt_symbol_dialogs.h"
#include "designer/panel/panel_widget.h"
#include "platform/forms/event_guard.h"
#include "platform/forms/qt_convert.h"

namespace vesk::designer::pages::filter::qt {

using forms::qt::Px;
using forms::qt::Q;
using forms::qt::Twips;

FilterWindowDialog::FilterWindowDialog(FilterEffectWindow& window, QWidget* parent)
    : QDialog(parent), window_(window) {
    setObjectName("frmCVFilterEffect");
    setSizeGripEnabled(true);
    setWindowTitle(Q(window_.title));
    panel_ = new panel::qt::PanelWidget(window_.CtrlManager(), this);
    window_.CtrlManager().SetCurrentForm(panel_);
    frame_ = new QGroupBox(Q(window_.frameCaption), this);
    // The preview draws in an engine window inside the frame: what it was asked to show before
    // the window existed is drawn now.
    const forms::Rect& p = window_.picture.Place();
    picture_ = new designer::qt::EngineBox(Px(this, p.width), Px(this, p.height), frame_);
    picture_->move(Px(this, p.left), Px(this, p.top));
    if (Preview* preview = window_.PreviewObject()) preview->AttachWindow(picture_->Window());
    auto button = [this](forms::Button& model) {
        auto* b = new QPushButton(Q(model.Caption()), this);
        // Capturing model by reference binds to the window's own button, not to the lambda's
        // parameter, so the handler stays valid after this helper returns.
        connect(b, &QPushButton::clicked, this, [this, &model] {
            forms::AnswerEvent(u"The button \"" + model.Caption() + u"\"",
                               [&model] { model.UserClick(); });
            // The click may have unloaded the window, as Close can; its state is then no longer
            // copied to the widgets.
            if (window_.Loaded()) Sync();
        });
        return b;
    };
    add_ = button(window_.btnAdd);
    delete_ = button(window_.btnDelete);
    close_ = button(window_.btnClose);
    add_->setObjectName("m_btnAdd");
    delete_->setObjectName("m_btnDelete");
    close_->setObjectName("m_btnClose");
    window_.measure = [this] {
        FilterWindowInput in;
        // The outer size is reported in twips and in pixels, the client size in pixels only; the
        // difference between the two pixel sizes is the window border. The strip, frame and button
        // sizes below come from the model's own places, not from the widgets.
        const QRect outer = frameGeometry();
        in.outerWidth = Twips(this, outer.width());
        in.outerHeight = Twips(this, outer.height());
        in.windowWidthPx = outer.width();
        in.windowHeightPx = outer.height();
        in.clientWidthPx = width();
        in.clientHeightPx = height();
        in.minimised = isMinimized();
        in.tabStripHeight = window_.tabStripPlace.height;
        in.frameWidth = window_.frame.Place().width;
        in.frameHeight = window_.frame.Place().height;
        in.buttonWidth = window_.btnClose.Place().width;
        in.buttonHeight = window_.btnClose.Place().height;
        return in;
    };
    window_.resizeWindow = [this](std::int32_t w, std::int32_t h) {
        const QRect outer = frameGeometry();
        // The requested size includes the border, but QWidget::resize takes the client size, so
        // the border is subtracted. With an outer width of 816 pixels around a client width of
        // 800, a request worth 1000 pixels resizes the client to 984.
        resize(Px(this, w) - (outer.width() - width()), Px(this, h) - (outer.height() - height()));
    };
    window_.closed = [this] { QDialog::accept(); };
    // Twips again: at 96 dpi, with 15 twips to a pixel, this is 440 by 412 pixels of client area.
    resize(Px(this, 6600), Px(this, 6180));
    Sync();
}

FilterWindowDialog::~FilterWindowDialog() {
    // The preview lets go of the engine window here because Qt deletes the child widgets, picture_
    // among them, only after this body. The callbacks capture this, so they must not stay in the
    // window, which lives on.
    if (Preview* preview = window_.PreviewObject()) preview->AttachWindow(0);
    window_.measure = nullptr;
    window_.resizeWindow = nullptr;
    window_.closed = nullptr;
}

void FilterWindowDialog::Sync() {
    setWindowTitle(Q(window_.title));
    const std::pair<QPushButton*, forms::Button*> buttons[] = {
        {add_, &window_.btnAdd}, {delete_, &window_.btnDelete}, {close_, &window_.btnClose}};
    for (const auto& [widget, model] : buttons) {
        widget->setText(Q(model->Caption()));
        widget->setVisible(model->Visible());
        widget->setEnabled(model->Enabled());
        const forms::Rect& r = model->Place();
        widget->setGeometry(Px(this, r.left), Px(this, r.top), Px(this, r.width),
                            Px(this, r.height));
    }
    const forms::Rect& f = window_.frame.Place();
    frame_->setTitle(Q(window_.frameCaption));
    frame_->setGeometry(Px(this, f.left), Px(this, f.top), Px(this, f.width), Px(this, f.height));
    frame_->setVisible(window_.frame.Visible());
    // Only the visibility of the picture follows the model here. Its size and position are set
    // once in the constructor, relative to frame_, so it moves along with the frame.
    picture_->setVisible(window_.picture.Visible());
    const forms::Rect& t = window_.tabStripPlace;
    panel_->setGeometry(Px(this, t.left), Px(this, t.top), Px(this, t.width), Px(this, t.height));
}

void FilterWindowDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Resize events can arrive while the window is not loaded, when there is nothing to lay out.
    // LayOut must precede Sync, which only copies the places it finds.
    if (!window_.Loaded()) return;
    window_.LayOut();
    Sync();
}

// QDialog::closeEvent calls reject on a visible dialog, and ShowFilterWindow unloads after exec as
// well, so Unload must accept being called repeatedly during one close.
void FilterWindowDialog::closeEvent(QCloseEvent* event) {
    window_.Unload();
    QDialog::closeEvent(event);
}

void FilterWindowDialog::reject() {
    // Escape and the close box close as the Close button does.
    window_.Unload();
    QDialog::reject();
}

void ShowFilterWindow(FilterEffectWindow& window, QWidget* parent) {
    window.Load();
    FilterWindowDialog dialog(window, parent);
    // Laid out only now because the constructor has just installed the callbacks that measure and
    // resize the dialog; the second Sync then applies the resulting places before the dialog
    // shows.
    window.LayOut();
    dialog.Sync();
    dialog.exec();
    window.Unload();
}

} // namespace vesk::designer::pages::filter::qt
