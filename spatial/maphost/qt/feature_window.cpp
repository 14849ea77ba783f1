/*
 * Shows a list of features as a two-level tree: a top row with layer and object id, and under it
 * the fields or the reason the feature could not be read. The window is built once and each Show
 * refills the tree, so it can be used again while it stays open.
 */
#include "feature_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vesk::maphost::qt {

FeatureWindow::FeatureWindow(QWidget* parent, const QString& title)
    : QDialog(parent), tree_(new QTreeWidget(this)) {
    setWindowTitle(title);
    setModal(false);
    tree_->setObjectName(QStringLiteral("features"));
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value")});
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    resize(360, 320);
}

void FeatureWindow::Show(const std::vector<ListedFeature>& features) {
    // Deletes the rows of the previous list; rows made below belong to the tree through their
    // parent.
    tree_->clear();
    for (const ListedFeature& f : features) {
        auto* feature =
            new QTreeWidgetItem(tree_, {QString::fromStdString(f.layer), QString::number(f.oid)});
        if (!f.problem.empty())
            new QTreeWidgetItem(feature, {tr("Cannot be read"), QString::fromStdString(f.problem)});
        for (const ListedField& field : f.fields)
            new QTreeWidgetItem(
                feature, {QString::fromStdString(field.name), QString::fromStdString(field.value)});
        feature->setExpanded(true);
    }
    // An empty list gets a row of its own, so the window is not blank.
    if (features.empty()) new QTreeWidgetItem(tree_, {tr("No feature"), QString()});
    show();
    // show() does nothing for a window already visible, so it is also raised and activated.
    raise();
    activateWindow();
}

} // namespace vesk::maphost::qt
