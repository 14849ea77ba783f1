/*
 * Shows the designer's frame in Qt widgets and passes the user's input back to the designer's
 * logic. The main window owns the logic and the model tree, and the logic calls back through the
 * ShellUi methods to place windows, refresh captions or open a view. Pointer moves and closings
 * are picked up by event filters and reported in twips. Each view window reports its unloading
 * once, whichever of its close event or destructor comes first, and the flags closing_ and
 * unloaded_ keep a teardown that is under way from being reported again.
 */
#include "designer/shell/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "designer/shell/model_tree.h"
#include "designer/shell/texts.h"
#include "platform/forms/mdi_layout.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_shell.h"
#include "platform/win/qt_host.h"
#include "platform/win/window.h"
#include "vesk/vesk.h"

namespace vesk::designer::shell::qt {

using forms::qt::Px;
using forms::qt::Q;
using forms::qt::Twips;

MainWindow::MainWindow(win::QtHost& host, SettingsStore& settings, ApplicationParts parts)
    : host_(host) {
    setObjectName(QStringLiteral("frmMain"));
    area_ = new QMdiArea(this);
    setCentralWidget(area_);
    // The logic comes before the tree and the bars, since the tree takes a reference to it and the
    // bindings show its frame.
    designer_ = std::make_unique<Designer>(*this, settings, std::move(parts));
    tree_ = std::make_unique<ModelTree>(*designer_, host_, this);
    Frame& frame = designer_->GetFrame();
    menus_ = new forms::qt::MenuBarBinding(frame.menus, menuBar());
    const std::map<std::u16string, QIcon> pictures = ToolbarPictures();
    standard_ = addToolBar(QStringLiteral("Standard"));
    standard_->setObjectName(QStringLiteral("tlbCvStandard"));
    standardButtons_ = new forms::qt::ToolbarBinding(frame.standard, standard_, pictures);
    addToolBarBreak();
    select_ = addToolBar(QStringLiteral("Select"));
    select_->setObjectName(QStringLiteral("tlbCvSelect"));
    selectButtons_ = new forms::qt::ToolbarBinding(frame.select, select_, pictures);
    for (QToolBar* bar : {standard_, select_}) {
        bar->setMovable(false);
        bar->setIconSize(QSize(16, 16));
    }
    status_ = new forms::qt::StatusBarBinding(frame.status, statusBar());
    WatchToolbar(ToolbarId::Standard);
    WatchToolbar(ToolbarId::Select);
    // Needs the menu and both button bindings, so it runs after they are made.
    FrameChanged();
}

MainWindow::~MainWindow() {
    // A window destroyed without having been closed still puts the query to the logic, but the
    // answer is not used, since the window goes either way. After an accepted close the flag is
    // already set and nothing is asked twice.
    if (!std::exchange(closing_, true)) designer_->QueryUnload();
    // The logic goes first; the child windows it leaves tell it nothing more.
    for (ViewSubWindow* view : ViewWindows())
        view->unloaded_ = true;
    // The tree window goes first (its place saved), taking itself out of the logic.
    tree_.reset();
    // The child windows are deleted later, by the base class's destructor, and hold a reference to
    // the logic; the unloaded_ marks set above keep them from using it then.
    designer_.reset();
}

std::vector<ViewSubWindow*> MainWindow::ViewWindows() const {
    std::vector<ViewSubWindow*> out;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder))
        if (auto* view = dynamic_cast<ViewSubWindow*>(sub->widget())) out.push_back(view);
    return out;
}

void MainWindow::ShowMain() {
    show();
}

bool MainWindow::CloseMain() {
    // close() sends the close event at once and returns whether it was accepted, so a refused
    // query comes back as false.
    return close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The flag is set before the query, so a second close event that arrives during the query or
    // the unloading skips both and is simply accepted.
    if (!std::exchange(closing_, true)) {
        if (!designer_->QueryUnload()) {
            // The user kept the work: the designer runs on.
            closing_ = false;
            event->ignore();
            return;
        }
        // Closing the children first lets each report its unloading while the logic is still
        // loaded.
        area_->closeAllSubWindows();
        designer_->Unload();
    }
    event->accept();
    // The program ends with its main window.
    QCoreApplication::quit();
}

void MainWindow::Place(const Placement& p) {
    const QScreen* on = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const QRect desk = on != nullptr ? on->availableGeometry() : QRect(0, 0, 1024, 768);
    QRect r = geometry();
    if (!p.remembered) {
        // A first start fills most of the desktop, centred: room for a document and the tree.
        r.setSize(QSize(desk.width() * 4 / 5, desk.height() * 17 / 20));
        r.moveCenter(desk.center());
    } else {
        if (p.left) r.moveLeft(Px(this, static_cast<int>(*p.left)));
        if (p.top) r.moveTop(Px(this, static_cast<int>(*p.top)));
        // The floors of 200 and 150 pixels keep a tiny or negative stored size from giving a
        // window that cannot be used.
        if (p.width) r.setWidth(std::max(Px(this, static_cast<int>(*p.width)), 200));
        if (p.height) r.setHeight(std::max(Px(this, static_cast<int>(*p.height)), 150));
        // A place remembered from a larger or another screen is brought onto this one.
        r.setSize(r.size().boundedTo(desk.size()));
        // The size must be bounded first: a window wider than the desktop would give clamp an
        // upper limit below its lower one. With a desktop from 0 to 1919 and a width of 1000, a
        // stored left of 2500 becomes 920. The + 1 is there because QRect::right() is the last
        // pixel inside.
        r.moveLeft(std::clamp(r.left(), desk.left(), desk.right() + 1 - r.width()));
        r.moveTop(std::clamp(r.top(), desk.top(), desk.bottom() + 1 - r.height()));
    }
    move(r.topLeft());
    resize(r.size());
}

Bounds MainWindow::CurrentBounds() {
    // pos() counts the window's frame and width() does not, which matches the move() and resize()
    // in Place, so a stored place does not drift from one run to the next.
    return {static_cast<float>(Twips(this, pos().x())), static_cast<float>(Twips(this, pos().y())),
            static_cast<float>(Twips(this, width())), static_cast<float>(Twips(this, height()))};
}

bool MainWindow::IsMinimized() {
    return isMinimized();
}

void MainWindow::Arrange(MenuAction how) {
    using forms::qt::MdiArrangement;
    // Every action other than the two tilings cascades.
    forms::qt::Arrange(area_, how == MenuAction::TileHorizontally ? MdiArrangement::TileHorizontally
                              : how == MenuAction::TileVertically ? MdiArrangement::TileVertically
                                                                  : MdiArrangement::Cascade);
}

void MainWindow::FrameChanged() {
    Frame& frame = designer_->GetFrame();
    setWindowTitle(Q(frame.caption.empty() ? kMainCaption : frame.caption));
    menus_->Refresh();
    for (ToolbarId id : {ToolbarId::Standard, ToolbarId::Select}) {
        forms::qt::ToolbarBinding& buttons = Buttons(id);
        buttons.Refresh();
        const forms::Toolbar& bar = frame.Bar(id);
        // The buttons count from 1, and separators are passed over, as they get no tool tip.
        for (int i = 1; i <= bar.Count(); ++i)
            if (!bar.Button(i).separator) buttons.ActionOf(i)->setToolTip(Q(bar.Button(i).toolTip));
    }
}

void MainWindow::WatchToolbar(ToolbarId id) {
    QToolBar* bar = Toolbar(id);
    // Without tracking, Qt sends moves only while a mouse button is held. The button widgets get
    // the filter as well, because the pointer over a button sends its moves to that button and not
    // to the bar.
    bar->setMouseTracking(true);
    bar->installEventFilter(this);
    const forms::Toolbar& buttons = designer_->GetFrame().Bar(id);
    for (int i = 1; i <= buttons.Count(); ++i)
        if (QWidget* w = bar->widgetForAction(Buttons(id).ActionOf(i))) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseMove) return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    for (ToolbarId id : {ToolbarId::Standard, ToolbarId::Select}) {
        QToolBar* bar = Toolbar(id);
        // Only the bar itself and its direct children count.
        if (widget != bar && (widget == nullptr || widget->parentWidget() != bar)) continue;
        // The buttons' places as the toolbar lays them out now, in twips.
        forms::Toolbar& buttons = designer_->GetFrame().Bar(id);
        for (int i = 1; i <= buttons.Count(); ++i) {
            QWidget* w = bar->widgetForAction(Buttons(id).ActionOf(i));
            // A button that is hidden or has no widget gets an empty place, so its old one cannot
            // be hit.
            const QRect g = w != nullptr && w->isVisible() ? w->geometry() : QRect();
            buttons.Button(i).place = {Twips(bar, g.x()), Twips(bar, g.y()), Twips(bar, g.width()),
                                       Twips(bar, g.height())};
        }
        // The event's position is relative to the widget under the pointer; mapped to the bar, it
        // shares its origin with the button places set above.
        const QPoint p = widget->mapTo(bar, static_cast<QMouseEvent*>(event)->position().toPoint());
        designer_->ToolbarPointerMoved(id, Twips(bar, p.x()), Twips(bar, p.y()));
        break;
    }
    // The move is only observed, so the buttons still get it for their own highlighting.
    return QMainWindow::eventFilter(watched, event);
}

win::Hwnd MainWindow::CreateViewWindow(const std::shared_ptr<ViewWindow>& window) {
    auto* view = new ViewSubWindow(host_, *designer_, window);
    if (view->HostWindow() == 0) {
        delete view;
        return 0;
    }
    QMdiSubWindow* sub = area_->addSubWindow(view);
    sub->setObjectName(QStringLiteral("frmCVView"));
    // Closing the child deletes it together with the view inside, whose destructor then destroys
    // the host window.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(Q(window->Caption()));
    // The close event goes to the MDI child and not to the view in it, so the view has to watch
    // its parent.
    sub->installEventFilter(view);
    // A new child takes the next place of a cascade: three quarters of the client area, inside
    // it; or all of it while the children are maximised.
    const QMdiSubWindow* active = area_->activeSubWindow();
    forms::qt::PlaceNewWindow(area_, sub);
    if (active != nullptr && active->isMaximized())
        sub->showMaximized();
    else
        sub->show();
    // Laid out before the object model reads the window's size for its view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return view->HostWindow();
}

void MainWindow::UnloadViewWindow(ViewWindow& window) {
    // Matched by object and not by name, so another window on a view of the same name stays open.
    for (ViewSubWindow* view : ViewWindows())
        if (&view->Logic() == &window) view->CloseSoon();
}

ViewSubWindow::ViewSubWindow(win::QtHost& host, Designer& designer,
                             std::shared_ptr<ViewWindow> window)
    : host_(host), designer_(designer), window_(std::move(window)) {
    setMinimumSize(120, 90);
    // Gives the host window a real starting size, as it is created before any layout has run.
    resize(480, 360);
    hwnd_ = host_.CreateHostWindow(this, width(), height());
    window_->hostWindow = hwnd_;
    if (QWidget* surface = Surface()) {
        surface->setMouseTracking(true);
        surface->installEventFilter(this);
        // Qt's layout sizes the host window; the window layer follows.
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(surface);
    }
}

ViewSubWindow::~ViewSubWindow() {
    // Covers a view deleted without a close event; after one, this does nothing.
    Unloading();
    // The host window may already be gone by now, so it is checked first.
    if (win::IsWindow(hwnd_)) win::DestroyWindow(hwnd_);
}

QWidget* ViewSubWindow::Surface() const {
    return hwnd_ != 0 ? host_.WidgetOf(hwnd_) : nullptr;
}

void ViewSubWindow::Unloading() {
    if (std::exchange(unloaded_, true)) return;
    designer_.ViewWindowUnloading(*window_);
}

// A resized view keeps its scale and shows more or less of the net: drawn whole once the window
// layer has the new size.
void ViewSubWindow::RedrawSoon() {
    // Many resizes in one turn of the event loop end in a single redraw. The flag is cleared
    // before drawing, so a resize during the drawing asks for another.
    if (std::exchange(redrawDue_, true)) return;
    // With this as the timer's context, the call is dropped if the view is deleted first.
    QTimer::singleShot(0, this, [this] {
        redrawDue_ = false;
        if (unloaded_) return;
        FObjectList* spaces = FGetObjectsByName(F_SPACE_TYPE, window_->ViewName().c_str());
        if (spaces != nullptr && spaces->count > 0 && spaces->first != nullptr) {
            void* space = spaces->first->value;
            // The space takes the window's new size, its scale and upper left corner kept.
            constexpr int kResizeCode = 1124, kKeepUpperLeft = 34;
            FResizeSpace(space, kResizeCode, kKeepUpperLeft, 0);
            // Drawn after the resize, so that the net fills the new size.
            FDisplayNet(nullptr, space, FDisplayMode, F_REDRAW, 0);
        }
        if (spaces != nullptr) FDeleteList(spaces);
    });
}

void ViewSubWindow::CloseSoon() {
    if (unloaded_) return;
    // The child may be deleted before the timer fires; the QPointer is null then and the call does
    // nothing.
    QPointer<QWidget> sub = parentWidget();
    QTimer::singleShot(0, [sub] {
        if (sub) sub->close();
    });
}

bool ViewSubWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Close) {
        // Reported before the child handles the event, while the view and its name still exist.
        // Returning false lets the closing go on.
        Unloading();
        return false;
    }
    if (watched != Surface()) return false;
    if (event->type() == QEvent::Resize) {
        RedrawSoon();
    } else if (event->type() == QEvent::MouseButtonPress) {
        Surface()->setFocus(Qt::MouseFocusReason);
    } else if (event->type() == QEvent::MouseMove) {
        const QPointF p = static_cast<QMouseEvent*>(event)->position();
        QWidget* s = Surface();
        // Position and surface size go in the same unit, so the logic can work with their ratio.
        designer_.ViewPointerMoved(*window_, static_cast<float>(Twips(s, static_cast<int>(p.x()))),
                                   static_cast<float>(Twips(s, static_cast<int>(p.y()))),
                                   static_cast<float>(Twips(s, s->width())),
                                   static_cast<float>(Twips(s, s->height())));
    }
    return false;
}

} // namespace vesk::designer::shell::qt
