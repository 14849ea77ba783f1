/*
 * Binds the menu bar, toolbar and status bar models to their Qt bars, and places the windows of an
 * MDI area. Menus and buttons are built once by the constructors; later changes of the model show
 * when Refresh is called, while status panels are redrawn through the model's repaint callback.
 * Commands and button clicks go to the models through AnswerEvent. Each binding is a child of its
 * Qt bar and holds its model by reference, so the model must still be there when the bar raises an
 * event.
 */
#include <QAction>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <ctime>

#include "platform/forms/event_guard.h"
#include "platform/forms/mdi_layout.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_shell.h"

namespace vesk::forms::qt {

MenuBarBinding::MenuBarBinding(MenuBar& menus, QMenuBar* bar)
    : QObject(bar), menus_(menus), bar_(bar) {
    for (const MenuItem* top : menus_.TopMenus())
        Build(bar_, *top);
    Refresh();
}

// Works down the item tree: an item with children becomes a menu, and its children are built into
// that menu. Items are known by their address from here on, in both maps and in the click handler,
// so they must not be moved or copied elsewhere while the binding lives.
void MenuBarBinding::Build(QWidget* container, const MenuItem& item) {
    QAction* action = nullptr;
    if (!item.items.empty()) {
        auto* menu = new QMenu(Q(item.caption), container);
        // F1 in an open menu goes to that menu, so each one needs the filter.
        menu->installEventFilter(this);
        submenus_[&item] = menu;
        action = menu->menuAction();
        for (const MenuItem* child : item.items)
            Build(menu, *child);
    } else if (item.separator) {
        action = new QAction(container);
        action->setSeparator(true);
    } else {
        action = new QAction(Q(item.caption), container);
        connect(action, &QAction::triggered, this, [this, &item] {
            AnswerEvent(u"The command \"" + item.caption + u"\"",
                        [this, &item] { menus_.Choose(const_cast<MenuItem&>(item)); });
        });
    }
    container->addAction(action);
    actions_[&item] = action;
}

void MenuBarBinding::Refresh() {
    for (const auto& [item, action] : actions_) {
        if (!item->separator) action->setText(Q(item->caption));
        action->setEnabled(item->enabled);
        action->setVisible(item->visible);
        // An action is checkable only while its item is checked. A click on an unchecked item
        // therefore cannot set a mark by itself; the mark comes from the model.
        action->setCheckable(item->checked);
        action->setChecked(item->checked);
    }
}

QAction* MenuBarBinding::ActionOf(const MenuItem& item) const {
    const auto found = actions_.find(&item);
    return found != actions_.end() ? found->second : nullptr;
}

void MenuBarBinding::Popup(const MenuItem& menu, const QPoint& screen) {
    const auto found = submenus_.find(&menu);
    // exec waits until the menu closes. A choice arrives through the same triggered handlers as
    // one from the bar; an item without children has no menu and shows nothing.
    if (found != submenus_.end()) found->second->exec(screen);
}

bool MenuBarBinding::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return false;
    // The cast holds because the filter is installed on menus alone. With no entry highlighted
    // active is null, matches no stored action, and F1 is passed on.
    const QAction* active = static_cast<QMenu*>(watched)->activeAction();
    for (const auto& [item, action] : actions_)
        if (action == active) return menus_.Help(*item), true;
    return false;
}

ToolbarBinding::ToolbarBinding(Toolbar& toolbar, QToolBar* bar,
                               std::map<std::u16string, QIcon> images)
    : QObject(bar), toolbar_(toolbar), bar_(bar) {
    // The model counts buttons from 1, the vector from 0: button 3 is actions_[2]. Separators are
    // stored too, or the later positions would shift.
    for (int i = 1; i <= toolbar_.Count(); ++i) {
        const ToolButton& b = toolbar_.Button(i);
        QAction* action = b.separator ? bar_->addSeparator() : bar_->addAction(Q(b.toolTip));
        if (!b.separator) {
            const auto icon = images.find(b.imageKey);
            // A key without an image leaves the action with its text alone.
            if (icon != images.end()) action->setIcon(icon->second);
            action->setToolTip(Q(b.toolTip));
            connect(action, &QAction::triggered, this, [this, i] {
                AnswerEvent(u"The button \"" + toolbar_.Button(i).toolTip + u"\"",
                            [this, i] { toolbar_.UserClick(i); });
            });
        }
        actions_.push_back(action);
    }
    Refresh();
}

// Expects the number and order of buttons the constructor saw, since no actions are added here.
void ToolbarBinding::Refresh() {
    for (int i = 1; i <= toolbar_.Count(); ++i) {
        const ToolButton& b = toolbar_.Button(i);
        QAction* action = actions_[static_cast<std::size_t>(i - 1)];
        action->setVisible(b.visible);
        action->setEnabled(b.enabled);
        action->setCheckable(b.value != 0);
        action->setChecked(b.value != 0);
    }
}

QAction* ToolbarBinding::ActionOf(int position) const {
    toolbar_.Button(position);
    return actions_[static_cast<std::size_t>(position - 1)];
}

StatusBarBinding::StatusBarBinding(StatusBar& status, QStatusBar* bar)
    : QObject(bar), status_(status) {
    bool clock = false;
    for (int i = 1; i <= status_.Count(); ++i) {
        auto* label = new QLabel(Q(status_.Text(i)), bar);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // Only a text panel in first place stretches and takes the spare width; the others keep
        // their own size.
        bar->addPermanentWidget(label, status_.Style(i) == PanelStyle::Text && i == 1 ? 1 : 0);
        labels_.push_back(label);
        clock = clock || status_.Style(i) != PanelStyle::Text;
    }
    status_.repaint = [this](int panel) {
        QLabel* label = Panel(panel);
        label->setText(Q(status_.Text(panel)));
        // Painted at once and not queued, so the text shows even while a long command keeps the
        // event loop waiting.
        label->repaint();
    };
    if (clock) {
        // The first tick fills the clock panels now and not a second later. With text panels alone
        // no timer runs.
        status_.Tick(std::time(nullptr));
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { status_.Tick(std::time(nullptr)); });
        timer->start(1000);
    }
}

namespace {

// Hidden and minimized windows take no place in an arrangement; except may be null to leave none
// out.
std::vector<QMdiSubWindow*> ArrangedWindows(QMdiArea* area, const QMdiSubWindow* except) {
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area->subWindowList())
        if (w != except && w->isVisible() && !w->isMinimized()) windows.push_back(w);
    return windows;
}

Rect ClientOf(const QMdiArea* area) {
    const QRect client = area->viewport()->rect();
    return {client.left(), client.top(), client.width(), client.height()};
}

// A cascade steps by a title bar, so that every window's caption shows.
int CascadeStep(const QMdiArea* area) {
    // At least 16 pixels, should the style report a lower title bar.
    return std::max(area->style()->pixelMetric(QStyle::PM_TitleBarHeight), 16);
}

} // namespace

void Arrange(QMdiArea* area, MdiArrangement how) {
    const std::vector<QMdiSubWindow*> windows = ArrangedWindows(area, nullptr);
    const Rect r = ClientOf(area);
    const int n = static_cast<int>(windows.size());
    // Qt's own cascade shrinks the windows to their smallest size: ours keeps them usable.
    const std::vector<Rect> places =
        how == MdiArrangement::Cascade            ? Cascade(r, n, CascadeStep(area))
        : how == MdiArrangement::TileHorizontally ? TileHorizontally(r, n)
                                                  : TileVertically(r, n);
    for (int i = 0; i < n; ++i) {
        const Rect& p = places[static_cast<std::size_t>(i)];
        // A maximized or minimized window has to return to its normal state before it can keep the
        // place given to it.
        windows[static_cast<std::size_t>(i)]->showNormal();
        windows[static_cast<std::size_t>(i)]->setGeometry(p.left, p.top, p.width, p.height);
    }
    // The last window of the cascade has to lie on top for the captions behind it to show; back()
    // needs at least one window.
    if (how == MdiArrangement::Cascade && n > 0) area->setActiveSubWindow(windows.back());
}

void PlaceNewWindow(QMdiArea* area, QMdiSubWindow* window) {
    // With two windows arranged, a cascade of three is worked out and the new window takes the
    // third place; the others are not moved. Leaving the window itself out gives the same count
    // whether or not the area holds it already.
    const int before = static_cast<int>(ArrangedWindows(area, window).size());
    const Rect p = Cascade(ClientOf(area), before + 1, CascadeStep(area)).back();
    window->setGeometry(p.left, p.top, p.width, p.height);
}

FolderHelp::Opener DesktopBrowser() {
    return [](const std::filesystem::path& page) {
        // The result of openUrl is handed back, so the caller can tell when the page could not be
        // opened.
        return QDesktopServices::openUrl(
            QUrl::fromLocalFile(QString::fromStdString(page.string())));
    };
}

} // namespace vesk::forms::qt
