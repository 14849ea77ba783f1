/*
 * Shows the create-property controller in Qt widgets and passes the user's actions to it. Each
 * action goes to the controller first, and Sync then copies the controller's whole state back into
 * the widgets, which hold no state of their own. The controller's closed and changed callbacks
 * drive the form the other way. While Sync runs, syncing_ keeps the widget changes it makes from
 * being taken for user input.
 */
#include "create_property_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/forms/event_guard.h"
#include "platform/forms/qt_convert.h"

namespace vesk::designer::dialogs::qt {

using forms::qt::Q;

namespace {

std::u16string U(const QString& s) {
    return s.toStdU16String();
}

} // namespace

CreatePropertyForm::CreatePropertyForm(CreatePropertyDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
    setObjectName("frmCVCreateProperty");
    auto* grid = new QGridLayout(this);
    nameLabel_ = new QLabel(this);
    name_ = new QLineEdit(this);
    grid->addWidget(nameLabel_, 0, 0, Qt::AlignRight);
    grid->addWidget(name_, 0, 1);
    // In the dialog's tab order: Direct, Textual, Discrete, Bounded.
    for (int i = 0; i < 4; ++i) {
        kinds_[i] = new QRadioButton(this);
        grid->addWidget(kinds_[i], 1 + i, 1);
        // The signal fires for the button going off as well as for the one going on; only the
        // latter is a choice. Without the syncing_ test, setChecked in Sync would reach the
        // controller as a click.
        connect(kinds_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on || syncing_) return;
            dialog_.kind.UserClick(i);
            Sync();
        });
    }
    listLabel_ = new QLabel(this);
    list_ = new QComboBox(this);
    grid->addWidget(listLabel_, 5, 0, Qt::AlignRight);
    grid->addWidget(list_, 5, 1);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(this);
    cancel_ = new QPushButton(this);
    ok_->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 6, 0, 1, 2);

    // Unlike textChanged, textEdited is not emitted for setText, so Sync cannot set this off.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        dialog_.name.SetText(U(text));
        Sync();
    });
    connect(list_, &QComboBox::activated, this, [this](int index) {
        dialog_.valueType.UserSelect(index);
        Sync();
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        forms::AnswerEvent(u"Creating the property", [this] { dialog_.Ok(); });
        // After a refusal or an error the dialog is still open and the widgets must show what OK
        // changed, such as the trimmed name.
        if (dialog_.IsOpen()) Sync();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] { dialog_.Cancel(); });
    dialog_.closed = [this] { QDialog::accept(); };
    dialog_.changed = [this] { Sync(); };
}

// The controller is only referenced and can outlive the form, so callbacks that capture this must
// not stay in it.
CreatePropertyForm::~CreatePropertyForm() {
    dialog_.closed = nullptr;
    dialog_.changed = nullptr;
}

void CreatePropertyForm::Run() {
    if (!dialog_.IsOpen()) dialog_.Load();
    Sync();
    setWindowModality(Qt::ApplicationModal);
    // Skipped when loading left the controller closed, since no closed callback would then come to
    // end the modal loop.
    if (dialog_.IsOpen()) exec();
}

// Qt also comes here for Escape and the window's close button, so those cancel the controller too.
void CreatePropertyForm::reject() {
    dialog_.Cancel();
    QDialog::reject();
}

void CreatePropertyForm::Sync() {
    if (syncing_) return;
    syncing_ = true;
    setWindowTitle(Q(dialog_.Title()));
    for (const DialogFrame::Field& field : dialog_.Fields())
        if (field.control == &dialog_.name) nameLabel_->setText(Q(field.label));
    // Setting an equal text would still move the cursor to the end while the user types in the
    // middle.
    if (name_->text() != Q(dialog_.name.Text())) name_->setText(Q(dialog_.name.Text()));
    for (int i = 0; i < 4; ++i) {
        kinds_[i]->setText(Q(dialog_.KindCaption(static_cast<PropertyKind>(i))));
        kinds_[i]->setChecked(dialog_.kind.Selected() == i);
    }
    listLabel_->setText(Q(dialog_.ListLabel()));
    list_->clear();
    for (int i = 0; i < dialog_.valueType.ListCount(); ++i)
        list_->addItem(Q(dialog_.valueType.List(i)));
    list_->setCurrentIndex(dialog_.valueType.ListIndex());
    ok_->setText(Q(dialog_.ok.Caption()));
    ok_->setEnabled(dialog_.ok.Enabled());
    cancel_->setText(Q(dialog_.cancel.Caption()));
    syncing_ = false;
}

} // namespace vesk::designer::dialogs::qt
