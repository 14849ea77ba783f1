// Menus, toolbar, status bar, MDI arrangement and desktop help on Qt widgets.
#pragma once

#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/forms/help.h"
#include "platform/forms/menus.h"
#include "platform/forms/status_bar.h"
#include "platform/forms/toolbar.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace vesk::forms::qt {

// The menus as actions of a menu bar; Refresh shows the items' states again. F1 while an item
// is highlighted shows its help topic.
class MenuBarBinding final : public QObject {
  public:
    MenuBarBinding(MenuBar& menus, QMenuBar* bar);
    void Refresh();
    QAction* ActionOf(const MenuItem& item) const;
    // Pops up the item's submenu at the pointer and waits; the chosen item's Click runs.
    void Popup(const MenuItem& menu, const QPoint& screen);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build(QWidget* container, const MenuItem& item);

    MenuBar& menus_;
    QMenuBar* bar_;
    std::unordered_map<const MenuItem*, QAction*> actions_;
    std::unordered_map<const MenuItem*, QMenu*> submenus_;
};

// Buttons as actions; the description is shown by the hover test, never as a Qt status tip.
class ToolbarBinding final : public QObject {
  public:
    ToolbarBinding(Toolbar& toolbar, QToolBar* bar, std::map<std::u16string, QIcon> images);
    void Refresh();
    QAction* ActionOf(int position) const;

  private:
    Toolbar& toolbar_;
    QToolBar* bar_;
    std::vector<QAction*> actions_;
};

// Panels as permanent labels, repainted at once; date and time panels tick every second.
class StatusBarBinding final : public QObject {
  public:
    StatusBarBinding(StatusBar& status, QStatusBar* bar);
    QLabel* Panel(int panel) const { return labels_[static_cast<std::size_t>(panel - 1)]; }

  private:
    StatusBar& status_;
    std::vector<QLabel*> labels_;
};

enum class MdiArrangement { Cascade, TileHorizontally, TileVertically };
// Places the area's visible, not minimised child windows.
void Arrange(QMdiArea* area, MdiArrangement how);
// Places a new child window where the cascade of the windows already there would put the next:
// three quarters of the client area, inside it.
void PlaceNewWindow(QMdiArea* area, QMdiSubWindow* window);

// Desktop help: topics are pages of the folder opened in the desktop's browser.
FolderHelp::Opener DesktopBrowser();

} // namespace vesk::forms::qt
