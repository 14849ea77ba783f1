/*
 * Shows a DataSourceDialog controller as a Qt dialog and sends the user's input back to it. The
 * constructor builds the widgets, lays them out in a grid, connects their signals and ends with
 * Sync, which copies the controller's state into the widgets. A user action goes through the after
 * wrapper to a controller method, and Sync then shows what the controller made of it. Setting
 * widgets raises signals too, so syncing_ is on during Sync and the wrapped slots return at once
 * while it is set.
 */
#include "designer/query/dialog_texts.h"
#include "designer/query/qt/data_forms.h"
#include "platform/forms/event_guard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vesk::designer::query::qt {
namespace {

// The length is passed explicitly, so the view needs no terminating null.
QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// QString stores UTF-16 and size() counts code units, so a surrogate pair counts as two and is
// copied whole.
std::u16string U(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<std::size_t>(s.size()));
}

} // namespace

// These pointers do not own the widgets: each widget has the form as its Qt parent, which deletes
// it.
struct DataSourceForm::Widgets {
    QLineEdit* name;
    QRadioButton* dao;
    QRadioButton* link;
    QCheckBox* autoOpen;
    QCheckBox* parameterized;
    QLabel* fileLabel;
    QLineEdit* file;
    QPushButton* browse;
    QPushButton* connectionString;
    QPushButton* editConnection;
    QPushButton* ok;
    QPushButton* cancel;
};

// The form holds a reference to the controller, so the controller must outlive it.
DataSourceForm::DataSourceForm(DataSourceDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog), w_(std::make_unique<Widgets>()) {
    auto* grid = new QGridLayout(this);
    // Returns a plain QWidget pointer, so each caller casts back to the type it has just created.
    auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    w_->name = static_cast<QLineEdit*>(named(new QLineEdit(this), "name"));
    w_->dao = static_cast<QRadioButton*>(
        named(new QRadioButton(Q(DialogText(text_id::kDao)), this), "dao"));
    w_->link = static_cast<QRadioButton*>(
        named(new QRadioButton(Q(DialogText(text_id::kAdo)), this), "link"));
    w_->autoOpen = static_cast<QCheckBox*>(
        named(new QCheckBox(Q(DialogText(text_id::kAutomaticallyOpened)), this), "autoOpen"));
    w_->parameterized = static_cast<QCheckBox*>(
        named(new QCheckBox(Q(DialogText(text_id::kParameterized)), this), "parameterized"));
    w_->fileLabel = new QLabel(this);
    w_->file = static_cast<QLineEdit*>(named(new QLineEdit(this), "file"));
    w_->browse = static_cast<QPushButton*>(
        named(new QPushButton(Q(DialogText(text_id::kBrowse)), this), "browse"));
    w_->connectionString = static_cast<QPushButton*>(named(
        new QPushButton(Q(DialogText(text_id::kConnectionString)), this), "connectionString"));
    w_->editConnection = static_cast<QPushButton*>(
        named(new QPushButton(Q(DialogText(text_id::kEditConnection)), this), "editConnection"));
    w_->ok =
        static_cast<QPushButton*>(named(new QPushButton(Q(DialogText(text_id::kOK)), this), "ok"));
    w_->cancel = static_cast<QPushButton*>(
        named(new QPushButton(Q(DialogText(text_id::kCancel)), this), "cancel"));
    w_->ok->setDefault(true);

    grid->addWidget(new QLabel(Q(DialogText(text_id::kName)), this), 0, 0);
    grid->addWidget(w_->name, 0, 1, 1, 2);
    grid->addWidget(new QLabel(Q(DialogText(text_id::kType)), this), 1, 0);
    grid->addWidget(w_->dao, 1, 1);
    grid->addWidget(w_->link, 1, 2);
    grid->addWidget(w_->autoOpen, 2, 1, 1, 2);
    grid->addWidget(w_->parameterized, 3, 1, 1, 2);
    grid->addWidget(w_->fileLabel, 4, 0);
    grid->addWidget(w_->file, 4, 1);
    grid->addWidget(w_->browse, 4, 2);
    grid->addWidget(w_->connectionString, 5, 1);
    grid->addWidget(w_->editConnection, 5, 2);
    grid->addWidget(w_->ok, 6, 1);
    grid->addWidget(w_->cancel, 6, 2);

    // Wraps a controller call as a slot. The action is captured by copy because the returned
    // lambda outlives this one. The slot takes no arguments, so Qt drops those of the signal and
    // the actions read the new value from the widget itself.
    auto after = [this](auto&& action) {
        return [this, action] {
            if (syncing_) return;
            forms::AnswerEvent(u"The dialog's command", action);
            Sync();
        };
    };
    // textChanged also fires for setText, so Sync raises it too and depends on the syncing_ test
    // in after.
    connect(w_->name, &QLineEdit::textChanged, this,
            after([this] { dialog_.NameChanged(U(w_->name->text())); }));
    connect(w_->file, &QLineEdit::textChanged, this,
            after([this] { dialog_.FileChanged(U(w_->file->text())); }));
    connect(w_->dao, &QRadioButton::clicked, this, after([this] { dialog_.ChooseDao(); }));
    connect(w_->link, &QRadioButton::clicked, this, after([this] { dialog_.ChooseLink(); }));
    connect(w_->autoOpen, &QCheckBox::clicked, this,
            after([this] { dialog_.SetAutoOpen(w_->autoOpen->isChecked()); }));
    connect(w_->parameterized, &QCheckBox::clicked, this,
            after([this] { dialog_.SetParameterized(w_->parameterized->isChecked()); }));
    connect(w_->browse, &QPushButton::clicked, this, after([this] { dialog_.Browse(); }));
    connect(w_->editConnection, &QPushButton::clicked, this,
            after([this] { dialog_.EditConnection(); }));
    connect(w_->connectionString, &QPushButton::clicked, this,
            after([this] { dialog_.ShowConnectionString(); }));
    // The dialog closes only when the controller accepts; after a refusal it stays open and shows
    // the controller's current state.
    connect(w_->ok, &QPushButton::clicked, this, [this] {
        if (dialog_.Ok())
            accept();
        else
            Sync();
    });
    connect(w_->cancel, &QPushButton::clicked, this, [this] {
        dialog_.Cancel();
        reject();
    });
    Sync();
}

// Copies state from the controller to the widgets, never the other way.
void DataSourceForm::Sync() {
    syncing_ = true;
    setWindowTitle(Q(dialog_.Caption()));
    // Setting the text moves the cursor to the end, so the box is left alone when it already holds
    // the controller's text. Without the comparison, typing in the middle of a name would lose its
    // place after each key.
    if (U(w_->name->text()) != dialog_.Name()) w_->name->setText(Q(dialog_.Name()));
    // The two radio buttons share a parent and exclude each other, and Qt ignores unchecking the
    // checked one. Switching from dao to link therefore happens in the second call, which checks
    // link and so clears dao.
    w_->dao->setChecked(dialog_.Dao());
    w_->link->setChecked(!dialog_.Dao());
    w_->autoOpen->setChecked(dialog_.AutoOpen());
    w_->parameterized->setChecked(dialog_.Parameterized());
    w_->fileLabel->setText(Q(dialog_.FileLabel()));
    if (U(w_->file->text()) != dialog_.File()) w_->file->setText(Q(dialog_.File()));
    w_->file->setEnabled(dialog_.FileEnabled());
    const bool link = dialog_.LinkControlsVisible();
    w_->parameterized->setVisible(link);
    w_->connectionString->setVisible(link);
    w_->editConnection->setVisible(link);
    w_->connectionString->setEnabled(dialog_.ConnectionStringEnabled());
    w_->ok->setEnabled(dialog_.OkEnabled());
    // The file box is not in this list, since FileEnabled decides about it above.
    const bool writable = !dialog_.ReadOnly();
    for (QWidget* widget : {static_cast<QWidget*>(w_->name), static_cast<QWidget*>(w_->dao),
                            static_cast<QWidget*>(w_->link), static_cast<QWidget*>(w_->browse)})
        widget->setEnabled(writable);
    syncing_ = false;
}

// Defined here because the unique_ptr needs the complete Widgets type to delete it.
DataSourceForm::~DataSourceForm() = default;

} // namespace vesk::designer::query::qt
