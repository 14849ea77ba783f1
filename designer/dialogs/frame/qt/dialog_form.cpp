/*
 * Shows a DialogFrame as a modal Qt dialog. Run loads the frame if needed, builds one row for each
 * field and enters the event loop; the frame decides when the dialog ends and calls back through
 * closed. Enter, Escape and the close box are passed to the frame instead of being left to
 * QDialog, so its rules hold however the user leaves. The form refers to the frame without owning
 * it, and the frame must outlive the form.
 */
#include "designer/dialogs/frame/qt/dialog_form.h"

#include "platform/forms/keys.h"
#include "platform/forms/qt_buttons.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_inputs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace vesk::designer::dialogs::qt {

using forms::qt::Q;

DialogForm::DialogForm(DialogFrame& frame, QWidget* parent) : QDialog(parent), frame_(frame) {
    frame_.closed = [this] {
        // done ends the exec loop in Run. The test skips it when the frame closes before the form
        // is on screen or after it was hidden.
        if (isVisible()) done(0);
    };
    frame_.changed = [this] { Sync(); };
}

DialogForm::~DialogForm() {
    // The callbacks hold this form, so a frame that lives on would otherwise call into a destroyed
    // object.
    frame_.closed = nullptr;
    frame_.changed = nullptr;
}

void DialogForm::Run() {
    // A dialog its opener already loaded (to preset a field) shows as it stands.
    if (!frame_.IsOpen()) frame_.Load();
    Build();
    setWindowModality(Qt::ApplicationModal);
    // Asked again because a frame that is no longer open would have nothing left to end the loop.
    if (frame_.IsOpen()) exec();
}

void DialogForm::Build() {
    // A fresh opening shows the controls as this loading left them.
    for (QObject* binding : bindings_)
        delete binding;
    bindings_.clear();
    rows_.clear();
    // A widget holds one layout at a time; the new column would not be installed while the old one
    // is there.
    delete layout();
    for (QObject* child : children())
        if (child->isWidgetType()) delete child;

    setWindowTitle(Q(frame_.Title()));
    auto* column = new QVBoxLayout(this);
    for (const DialogFrame::Field& field : frame_.Fields()) {
        QLabel* label = nullptr;
        QWidget* widget = nullptr;
        // The kind alone picks the cast below, so a control must be added to the frame with the
        // kind that matches its real type.
        switch (field.kind) {
        case DialogFrame::FieldKind::Text: {
            label = new QLabel(Q(field.label), this);
            auto* binding =
                new forms::qt::TextBoxBinding(*static_cast<forms::TextBox*>(field.control), this);
            bindings_.push_back(binding);
            widget = binding->Widget();
            break;
        }
        case DialogFrame::FieldKind::Combo:
            label = new QLabel(Q(field.label), this);
            widget =
                new forms::qt::ComboWidget(*static_cast<forms::ComboBox*>(field.control), this);
            break;
        case DialogFrame::FieldKind::Check:
            // The check box shows the caption itself, so label stays null and the row has no
            // separate label.
            widget = new forms::qt::CheckBoxWidget(*static_cast<forms::CheckBox*>(field.control),
                                                   Q(field.label), this);
            break;
        }
        // The fields' own key handling comes after the dialog's Enter and Escape.
        widget->installEventFilter(this);
        for (QWidget* inner : widget->findChildren<QWidget*>())
            inner->installEventFilter(this);
        if (label != nullptr) {
            label->setBuddy(widget);
            column->addWidget(label);
        }
        column->addWidget(widget);
        rows_.push_back({field.control, label, widget});
    }
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* okWidget = new forms::qt::ButtonWidget(frame_.ok, this);
    auto* cancelWidget = new forms::qt::ButtonWidget(frame_.cancel, this);
    ok_ = okWidget;
    cancel_ = cancelWidget;
    for (QPushButton* b : {ok_, cancel_}) {
        // Keeps QDialog from making a button the default just because it has focus, which leaves
        // Enter to DialogKey.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    // Hides the fields that the loading left invisible before the form first appears.
    Sync();
}

void DialogForm::Sync() {
    setWindowTitle(Q(frame_.Title()));
    for (const Row& row : rows_) {
        const bool visible = row.control->Visible();
        row.widget->setVisible(visible);
        if (row.label != nullptr) row.label->setVisible(visible);
    }
    // Fits the window again to the rows that are now visible.
    adjustSize();
}

QWidget* DialogForm::WidgetOf(const forms::Placement& control) const {
    for (const Row& row : rows_)
        if (row.control == &control) return row.widget;
    return nullptr;
}

bool DialogForm::DialogKey(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter means OK wherever the focus is, except on the Cancel button. The keypad's Enter is
        // a separate key in Qt and is treated alike.
        frame_.Key(forms::kKeyReturn, focusWidget() == cancel_);
        return true;
    }
    if (key == Qt::Key_Escape) {
        frame_.Key(forms::kKeyEscape);
        // Handled even when the frame ignores Escape; passed on, it would make QDialog reject and
        // close a dialog that does not allow it.
        return true;
    }
    return false;
}

void DialogForm::keyPressEvent(QKeyEvent* event) {
    if (DialogKey(event->key())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool DialogForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && DialogKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void DialogForm::closeEvent(QCloseEvent* event) {
    // Closing the frame first lets it give up its objects; if reject follows, its own Close call
    // finds the state already Closed and does nothing.
    frame_.Close();
    QDialog::closeEvent(event);
}

void DialogForm::reject() {
    // Escape comes through keyPressEvent; what is left is the close box.
    frame_.Close();
    QDialog::reject();
}

} // namespace vesk::designer::dialogs::qt
