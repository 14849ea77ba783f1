/*
 * Builds one persistent set of Qt widgets bound to the manager's controls and keeps both sides in
 * step. The constructor installs the focus and message callbacks, registers the widget as the
 * manager's form and lays out once; the destructor takes the callbacks and the registration back.
 * A resize places the strip and the grid, reports the grid's place to the manager in twips, then
 * has it move the open editor. Focus is chosen by the manager and carried over to the matching
 * widget.
 */
#include "designer/panel/panel_widget.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "platform/forms/qt_buttons.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_grid.h"
#include "platform/forms/qt_inputs.h"
#include "platform/forms/qt_tabs.h"

namespace vesk::designer::panel::qt {

using forms::qt::Twips;

PanelWidget::PanelWidget(ControlManager& manager, QWidget* parent)
    : QWidget(parent), manager_(manager) {
    tabs_ = new forms::qt::TabBar(manager.tabStrip, this);
    grid_ = new forms::qt::GridWidget(manager.grid, this);
    // The editors lie over the grid: made after it, they stay above it.
    cmbList_ = new forms::qt::ComboWidget(manager.cmbList, this);
    cmbEdit_ = new forms::qt::ComboWidget(manager.cmbEdit, this);
    txtAscii_ = new forms::qt::TextBoxBinding(manager.txtAscii, this);
    txtUnicode_ = new forms::qt::TextBoxBinding(manager.txtUnicode, this);
    // Made after the text boxes, so the swatch and the buttons stack above a box that covers the
    // whole cell.
    picColor_ = new forms::qt::SwatchWidget(manager.picColor, this);
    btnBrw_ = new forms::qt::ButtonWidget(manager.btnBrw, this);
    btnExt_ = new forms::qt::ButtonWidget(manager.btnExt, this);
    btnEdt_ = new forms::qt::ButtonWidget(manager.btnEdt, this);
    manager.btnExt.SetCaption(u"...");
    manager.btnBrw.SetCaption(u"...");
    manager.btnEdt.SetCaption(u"E");
    manager.focusRequested = [this] { FollowFocus(); };
    manager.pumpMessages = [] { QCoreApplication::processEvents(); };
    manager.SetCurrentForm(this);
    LayOut();
}

PanelWidget::~PanelWidget() {
    // The manager outlives this widget and this callback captures it, so a later call would reach
    // a destroyed object.
    manager_.focusRequested = nullptr;
    manager_.pumpMessages = nullptr;
    // Another form may have registered since; its registration is left alone.
    if (manager_.CurrentForm() == this) manager_.SetCurrentForm(nullptr);
}

QWidget* PanelWidget::EditorView(Editor editor) const {
    switch (editor) {
    case Editor::CmbList:
        return cmbList_;
    case Editor::CmbEdit:
        return cmbEdit_;
    case Editor::TxtAscii:
        return txtAscii_->Widget();
    case Editor::TxtUnicode:
        return txtUnicode_->Widget();
    case Editor::None:
        break;
    }
    return nullptr;
}

QWidget* PanelWidget::SwatchView() const {
    return picColor_;
}

// Matched by address: only the manager's own three button objects are found, and a copy of one
// gives nullptr.
QWidget* PanelWidget::ButtonView(const forms::Button& button) const {
    if (&button == &manager_.btnExt) return btnExt_;
    if (&button == &manager_.btnEdt) return btnEdt_;
    if (&button == &manager_.btnBrw) return btnBrw_;
    return nullptr;
}

// Acts on the top-level window, so everything in it is switched, not just the panel.
void PanelWidget::SetEnabled(bool enabled) {
    window()->setEnabled(enabled);
}

void PanelWidget::Focus() {
    window()->activateWindow();
    grid_->setFocus(Qt::OtherFocusReason);
}

void PanelWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

// The tab strip on top, the grid below it; the manager measures from the grid's cells.
void PanelWidget::LayOut() {
    const int tabHeight = tabs_->sizeHint().height();
    tabs_->setGeometry(0, 0, width(), tabHeight);
    grid_->setGeometry(0, tabHeight, width(), std::max(height() - tabHeight, 0));
    // The origin is the viewport's, but the size below is the whole grid's: the placement
    // functions deduct the scroll bar themselves.
    const QPoint origin = grid_->viewport()->mapTo(this, QPoint(0, 0));
    manager_.SetGridPlace({Twips(this, origin.x()), Twips(this, origin.y()),
                           Twips(this, grid_->width()), Twips(this, grid_->height())});
    // The open editor follows its row.
    switch (manager_.EdtControl()) {
    case Editor::TxtAscii:
        if (manager_.txtAscii.Visible()) manager_.MoveTxtAscii();
        break;
    case Editor::TxtUnicode:
        if (manager_.txtUnicode.Visible()) manager_.MoveTxtUnicode();
        break;
    case Editor::CmbList:
        if (manager_.cmbList.Visible()) manager_.MoveCmbList();
        break;
    case Editor::CmbEdit:
        if (manager_.cmbEdit.Visible()) manager_.MoveCmbEdit();
        break;
    case Editor::None:
        break;
    }
}

void PanelWidget::FollowFocus() {
    QWidget* target = nullptr;
    switch (manager_.FocusTarget()) {
    // Focus before :: names the enum, since that look-up ignores the member function Focus.
    case Focus::Grid:
        target = grid_;
        break;
    case Focus::CmbList:
        target = cmbList_;
        break;
    case Focus::CmbEdit:
        target = cmbEdit_;
        break;
    case Focus::TxtAscii:
        target = txtAscii_->Widget();
        break;
    case Focus::TxtUnicode:
        target = txtUnicode_->Widget();
        break;
    case Focus::None:
        break;
    }
    // A hidden target is skipped and focus stays where it was.
    if (target != nullptr && target->isVisible()) target->setFocus(Qt::OtherFocusReason);
}

} // namespace vesk::designer::panel::qt
