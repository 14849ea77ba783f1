/*
 * Adds two actions to the toolbar and forwards their clicks to the application, which decides when
 * each is possible. The object is a child of the toolbar and is deleted with it. Enabled states
 * are read at construction and then only when Show is called, so the owner must call it after the
 * file, selection or active document changes.
 */
#include "host_actions.h"

#include <QAction>
#include <QToolBar>

namespace vesk::maphost::qt {
namespace {

QString ActionQ(std::u16string_view text) {
    // The length is passed because a string view need not end in a null character.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

HostActions::HostActions(QToolBar& bar, Application& app) : QObject(&bar), app_(app) {
    bar.addSeparator();
    refresh_ = bar.addAction(ActionQ(Application::kRefreshMapText));
    refresh_->setObjectName(QStringLiteral("HostRefreshMap"));
    refresh_->setToolTip(QStringLiteral("Read the map's layers again from its file"));
    add_ = bar.addAction(ActionQ(Application::kAddSelectionText));
    add_->setObjectName(QStringLiteral("HostAddSelection"));
    add_->setToolTip(QStringLiteral("Add the network features selected on the map to the "
                                    "active schematic document"));
    // With `this` as context the connections end when this object is destroyed. The result of the
    // call is dropped here.
    QObject::connect(refresh_, &QAction::triggered, this, [this] { app_.RefreshMap(); });
    QObject::connect(add_, &QAction::triggered, this, [this] { app_.AddSelectionToDocument(); });
    Show();
}

void HostActions::Show() {
    refresh_->setEnabled(app_.CanRefreshMap());
    add_->setEnabled(app_.CanAddSelectionToDocument());
}

} // namespace vesk::maphost::qt
