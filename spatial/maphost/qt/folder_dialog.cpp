/*
 * Lets the user pick a folder from a tree or type it. The tree model's folderText and the text
 * field are kept equal in both directions: typing writes to the model, and tree events run the
 * model's handlers and then copy its text to the field. AskShapefileFolder runs the dialog,
 * reports the outcome to the model and returns the field's text.
 */
#include "spatial/maphost/qt/folder_dialog.h"

#include "platform/forms/qt_tree.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vesk::maphost::qt {

FolderDialog::FolderDialog(spatial::FolderTree& tree, QWidget* parent)
    : QDialog(parent), tree_(tree) {
    setWindowTitle(QStringLiteral("Shapefile Folder"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(345, 347); // 5170 by 5200 twips
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select a directory"), this), 0, 0, 1, 2);
    auto* view = new forms::qt::TreeWidget(tree_.Tree(), this);
    layout->addWidget(view, 1, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Directory"), this), 2, 0);
    field_ = new QLineEdit(this);
    layout->addWidget(field_, 2, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons, 3, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(field_, &QLineEdit::returnPressed, this, &QDialog::accept);
    // textEdited fires only for the user's typing, not for setText, so Refresh does not write back
    // into the model through this connection.
    connect(field_, &QLineEdit::textEdited, this,
            [this](const QString& text) { tree_.folderText = text.toStdU16String(); });
    // The tree's own handlers run first; the field then shows what they proposed.
    forms::TreeEvents& events = tree_.Tree().events;
    // Each handler is replaced by one that calls the old one, which it keeps as a copy. The order
    // matters: Refresh before it would show the previous folder. A handler that was not set is
    // skipped, and the field is still refreshed.
    for (auto* handler : {&events.nodeClick, &events.expand, &events.collapse}) {
        *handler = [this, inner = *handler](int node) {
            if (inner) inner(node);
            Refresh();
        };
    }
    Refresh();
    view->setFocus();
}

void FolderDialog::Refresh() {
    field_->setText(QString::fromStdU16String(tree_.folderText));
}

std::optional<std::u16string> AskShapefileFolder(spatial::FolderTree& tree) {
    FolderDialog dialog(tree);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The model is told the outcome after the modal loop has ended and while the dialog still
    // exists.
    ok ? tree.Ok() : tree.Cancel();
    if (!ok) return std::nullopt;
    // The answer is the field's text, so a typed folder is returned as typed; it may be empty.
    return dialog.Field().text().toStdU16String();
}

} // namespace vesk::maphost::qt
