/*
 * Shows an IdentifierEditor controller as a Qt dialog: a list of fields, a text box, and below
 * them the list of fields chosen for the identifier. Clicks and buttons call the controller, and
 * Sync then rebuilds both lists and the text from it. Typing goes straight into the controller's
 * text without a Sync. The syncing_ flag keeps the rebuilding of the identifier list from being
 * taken for a selection by the user.
 */
#include "designer/query/dialog_texts.h"
#include "designer/query/qt/data_forms.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vesk::designer::query::qt {
namespace {

QString QText(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string UText(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<std::size_t>(s.size()));
}

} // namespace

// Plain references to child widgets; the form deletes them as their Qt parent.
struct IdentifierForm::Widgets {
    QListWidget* fields;
    QLineEdit* text;
    QPushButton* add;
    QPushButton* erase;
    QListWidget* identifier;
    QPushButton* ok;
    QPushButton* cancel;
};

IdentifierForm::IdentifierForm(IdentifierEditor& editor, QWidget* parent)
    : QDialog(parent), editor_(editor), w_(std::make_unique<Widgets>()) {
    setWindowTitle(QStringLiteral("Identifier Editor"));
    auto* grid = new QGridLayout(this);
    w_->fields = new QListWidget(this);
    w_->fields->setObjectName(QStringLiteral("fields"));
    w_->text = new QLineEdit(this);
    w_->text->setObjectName(QStringLiteral("text"));
    // A triangle pointing down, towards the identifier list that the grid places below; the erase
    // button points up.
    w_->add = new QPushButton(QString(QChar(0x25BC)), this);
    w_->add->setObjectName(QStringLiteral("add"));
    w_->add->setToolTip(QStringLiteral("Add"));
    w_->erase = new QPushButton(QString(QChar(0x25B2)), this);
    w_->erase->setObjectName(QStringLiteral("erase"));
    w_->erase->setToolTip(QStringLiteral("Erase"));
    w_->identifier = new QListWidget(this);
    w_->identifier->setObjectName(QStringLiteral("identifier"));
    w_->ok = new QPushButton(QText(DialogText(text_id::kOK)), this);
    w_->ok->setObjectName(QStringLiteral("ok"));
    w_->ok->setDefault(true);
    w_->cancel = new QPushButton(QText(DialogText(text_id::kCancel)), this);
    w_->cancel->setObjectName(QStringLiteral("cancel"));

    grid->addWidget(new QLabel(QStringLiteral("Fields"), this), 0, 0, 1, 2);
    grid->addWidget(w_->fields, 1, 0, 1, 2);
    grid->addWidget(w_->text, 2, 0, 1, 2);
    grid->addWidget(w_->add, 3, 0);
    grid->addWidget(w_->erase, 3, 1);
    grid->addWidget(new QLabel(QText(DialogText(text_id::kIdentifier)), this), 4, 0, 1, 2);
    grid->addWidget(w_->identifier, 5, 0, 1, 2);
    grid->addWidget(w_->ok, 6, 0);
    grid->addWidget(w_->cancel, 6, 1);

    // The row is read before Sync, which clears the list and deletes the item.
    connect(w_->fields, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        editor_.ClickField(w_->fields->row(item));
        Sync();
    });
    connect(w_->fields, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        editor_.DoubleClickField(w_->fields->row(item));
        Sync();
    });
    // textEdited fires for the user's edits but not for setText, so this slot needs no syncing_
    // test.
    connect(w_->text, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.Text() = UText(text); });
    // Clearing and refilling the list can move the current row. Without the test, those rows would
    // reach SelectIdentifier before Sync reads IdentifierIndex to restore the selection.
    connect(w_->identifier, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncing_) editor_.SelectIdentifier(row);
    });
    connect(w_->add, &QPushButton::clicked, this, [this] {
        editor_.Add();
        Sync();
    });
    // Shared by the button and a double click on an identifier row. Neither passes a row: the
    // controller works from the selection it was last told about.
    auto erase = [this] {
        editor_.Erase();
        Sync();
    };
    connect(w_->erase, &QPushButton::clicked, this, erase);
    connect(w_->identifier, &QListWidget::itemDoubleClicked, this, erase);
    // A refusal by the controller leaves the dialog open.
    connect(w_->ok, &QPushButton::clicked, this, [this] {
        if (editor_.Ok()) accept();
    });
    connect(w_->cancel, &QPushButton::clicked, this, &QDialog::reject);
    Sync();
}

// Rebuilds both lists from nothing, so the selection in the field list is lost, while that of the
// identifier list is set again from the controller.
void IdentifierForm::Sync() {
    syncing_ = true;
    w_->fields->clear();
    for (const auto& f : editor_.Fields())
        w_->fields->addItem(QText(f));
    w_->identifier->clear();
    for (const auto& f : editor_.Identifier())
        w_->identifier->addItem(QText(f));
    // Has to follow the refill, since a row can be made current only once it exists.
    w_->identifier->setCurrentRow(editor_.IdentifierIndex());
    w_->text->setText(QText(editor_.Text()));
    syncing_ = false;
}

IdentifierForm::~IdentifierForm() = default;

} // namespace vesk::designer::query::qt
