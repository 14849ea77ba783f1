/*
 * Shows two selection dialogs as modal Qt dialogs over logic objects that hold their state. The
 * document dialog passes each edit to its logic at once and redraws from it, while the digit type
 * dialog writes its controls back only on OK. QtDialogPresenter registers itself as the presenter
 * for its lifetime; its Run calls show a dialog and return true when it was accepted, and the
 * result is then read from the logic.
 */
#include "platform/forms/qt_dialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vesk::forms {

namespace {

QString Q(std::u16string_view s) {
    // The length is passed along because a string view need not end in a zero.
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string U(const QString& s) {
    return s.toStdU16String();
}

QComboBox* NewCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Typed text stays in the edit field and is not added to the list on Return.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(220);
    return combo;
}

// Shows the state without raising the combo's own signals.
void ShowCombo(QComboBox* combo, const ComboState& state) {
    const QSignalBlocker block(combo);
    combo->clear();
    for (const std::u16string& item : state.items)
        combo->addItem(Q(item));
    // Choosing the index writes that entry's text into the edit field, so the state's own text has
    // to follow. With no entry selected the field would otherwise lose what was typed.
    combo->setCurrentIndex(state.selected);
    if (combo->lineEdit() != nullptr && combo->lineEdit()->text() != Q(state.text))
        combo->lineEdit()->setText(Q(state.text));
}

QDialogButtonBox* NewButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    // accept is virtual, so OK reaches an override such as DigitTypeDialog's before the dialog
    // closes.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

DocumentSelectionDialog::DocumentSelectionDialog(DocumentSelection& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), logic_(logic) {
    setWindowTitle(Q(DocumentSelection::kCaption));
    types_ = NewCombo(this);
    documents_ = NewCombo(this);
    auto* buttons = NewButtons(this);
    // Show uses ok_, so it has to be set before the first Show at the end of the constructor.
    ok_ = buttons->button(QDialogButtonBox::Ok);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Document type"), this), 0, 0);
    grid->addWidget(types_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Document name"), this), 1, 0);
    grid->addWidget(documents_, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
    // Each edit and each choice ends in Show, because the logic may answer with other entries,
    // another text or another OK state for either box. Only the edit handlers test showing_:
    // activated comes from the user alone.
    connect(types_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (showing_) return;
        logic_.EditTypeText(U(text));
        Show();
    });
    connect(types_, &QComboBox::activated, this, [this](int index) {
        logic_.SelectType(index);
        Show();
    });
    connect(documents_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (showing_) return;
        logic_.EditDocumentText(U(text));
        Show();
    });
    connect(documents_, &QComboBox::activated, this, [this](int index) {
        logic_.SelectDocument(index);
        Show();
    });
    Show();
}

void DocumentSelectionDialog::Show() {
    showing_ = true;
    ShowCombo(types_, logic_.Types());
    ShowCombo(documents_, logic_.Documents());
    ok_->setEnabled(logic_.OkEnabled());
    showing_ = false;
}

void DocumentSelectionDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        logic_.RequestHelp();
        // Help ends the key here; other keys go on to QDialog, which handles Return and Escape.
        return;
    }
    QDialog::keyPressEvent(event);
}

DigitTypeDialog::DigitTypeDialog(DigitTypeSelection& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), logic_(logic) {
    setWindowTitle(Q(DigitTypeSelection::kCaption));
    // Radio buttons exclude each other by themselves only within one parent. These sit in three
    // group boxes, so the button group keeps a single one checked across them; its ids are the
    // kinds.
    kinds_ = new QButtonGroup(this);
    nodes_ = NewCombo(this);
    links_ = NewCombo(this);
    drawings_ = NewCombo(this);
    auto* layout = new QVBoxLayout(this);
    // The radios fill column 0 from the top and the combo stands beside the first: "Links" has
    // rows 0 and 1 with its combo in row 0. Adding the combo to the grid also makes it a child of
    // the box.
    const auto group = [&](const char* title,
                           std::initializer_list<std::pair<const char*, int>> radios,
                           QComboBox* combo) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        auto* grid = new QGridLayout(box);
        int row = 0;
        for (const auto& [label, kind] : radios) {
            auto* radio = new QRadioButton(QString::fromLatin1(label), box);
            kinds_->addButton(radio, kind);
            grid->addWidget(radio, row++, 0);
        }
        grid->addWidget(combo, 0, 1);
        layout->addWidget(box);
    };
    group("Nodes", {{"Node", kDigitNode}}, nodes_);
    group("Links", {{"Connected link", kDigitConnectedLink}, {"General link", kDigitLink}}, links_);
    group("Drawings", {{"Drawing", kDigitDrawing}}, drawings_);
    layout->addWidget(NewButtons(this));
    ShowCombo(nodes_, logic_.Nodes());
    ShowCombo(links_, logic_.Links());
    ShowCombo(drawings_, logic_.Drawings());
    // A kind without a button leaves all radios unchecked, and accept then falls back to
    // kDigitNode.
    if (QAbstractButton* b = kinds_->button(logic_.Kind())) b->setChecked(true);
}

// Gives null for a kind that has no button.
QAbstractButton* DigitTypeDialog::KindButton(int kind) const {
    return kinds_->button(kind);
}

void DigitTypeDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        logic_.RequestHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

// OK reads the controls into the logic.
void DigitTypeDialog::accept() {
    // checkedId is -1 when nothing is checked. All three texts are written whichever kind is
    // chosen, and before QDialog::accept, so the logic is complete when exec returns. Cancel does
    // not pass here and leaves the logic as it was.
    logic_.SetKind(kinds_->checkedId() < 0 ? kDigitNode : kinds_->checkedId());
    logic_.EditNode(U(nodes_->currentText()));
    logic_.EditLink(U(links_->currentText()));
    logic_.EditDrawing(U(drawings_->currentText()));
    QDialog::accept();
}

// The presenter found here is put back by the destructor, so nested presenters have to end in
// reverse order.
QtDialogPresenter::QtDialogPresenter() : previous_(SetDialogPresenter(this)) {}

QtDialogPresenter::~QtDialogPresenter() {
    SetDialogPresenter(previous_);
}

// exec blocks until the dialog closes, so the dialog can live on the stack.
bool QtDialogPresenter::Run(DocumentSelection& dialog) {
    DocumentSelectionDialog shown(dialog);
    return shown.exec() == QDialog::Accepted;
}

bool QtDialogPresenter::Run(DigitTypeSelection& dialog) {
    DigitTypeDialog shown(dialog);
    return shown.exec() == QDialog::Accepted;
}

} // namespace vesk::forms
