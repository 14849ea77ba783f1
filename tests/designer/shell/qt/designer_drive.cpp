// The cvdesigner program driven as a user drives it, through Qt's test API on a real display:
//
//   designer_drive SCREENSHOT.png SESSION.ini
//
// runs the designer on the session, opens the document North from the Document menu (typing its
// type and name into the selection dialog), chooses Zoom In on the toolbar and clicks the middle
// of the view, then writes what the display shows of the main window and probes its pixels;
// last Edit Workspace shows the session's model tree, which is probed and closed.
// Prints what it saw; exits 0 when the drawing was found and the view zoomed.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest/QTest>
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "cvo/views.h"
#include "designer/shell/main_window.h"
#include "designer/shell/model_tree.h"
#include "designer/tree/qt/qt_tree_window.h"
#include "platform/forms/qt_dialogs.h"
#include "platform/forms/qt_shell.h"
#include "platform/forms/qt_tree.h"

namespace {

using vesk::designer::shell::ToolbarId;
using vesk::designer::shell::qt::MainWindow;
namespace cvo = vesk::cvo;
namespace com = vesk::com;

int g_failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    std::fflush(stdout);
    if (!ok) ++g_failures;
}

// Waits for a condition while the program runs, up to `ms`.
template <typename F> bool WaitFor(F condition, int ms = 10000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (condition()) return true;
        QTest::qWait(50);
    }
    return condition();
}

// The shown area of the active view: left, top, right, bottom; all 0 without one.
std::array<double, 4> ActiveArea(MainWindow& window) {
    std::array<double, 4> a{};
    com::Ptr<cvo::ICvView> view;
    if (window.Logic().App() == nullptr) return a;
    window.Logic().App()->Workspace()->GetActiveView(view.Put());
    com::Ptr<cvo::ICvPoint> ul, lr;
    if (!view || com::Failed(view->GetDisplayArea(ul.Put(), lr.Put()))) return a;
    ul->GetX(&a[0]);
    ul->GetY(&a[1]);
    lr->GetX(&a[2]);
    lr->GetY(&a[3]);
    return a;
}

// Clicks a menu of the menu bar and then one of its items, as the mouse does.
void ChooseFromMenu(MainWindow& window, const vesk::forms::MenuItem& top,
                    const vesk::forms::MenuItem& item) {
    QMenuBar* bar = window.menuBar();
    QAction* menuAction = window.Menus().ActionOf(top);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
    QMenu* menu = menuAction->menu();
    WaitFor([menu] { return menu->isVisible(); }, 3000);
    QAction* action = window.Menus().ActionOf(item);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// Counts the pixels of the rectangle that are neither white nor grey: what the engine drew.
int ColouredPixels(const QImage& image, const QRect& r) {
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int spread =
                std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            if (spread > 40) ++count;
        }
    return count;
}

// Counts the pixels of the rectangle unlike its bottom-right corner, the view's background.
int PixelsUnlikeBackground(const QImage& image, const QRect& r) {
    const QRgb background = image.pixel(r.bottomRight());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += image.pixel(x, y) != background;
    return count;
}

// Counts the pixels of the rectangle dark enough to be text or lines.
int DarkPixels(const QImage& image, const QRect& r) {
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++count;
    return count;
}

// Workspace > Edit Workspace: the model tree window of the open session, modal; its tree is
// checked and its pixels probed from the loop it runs, then it is closed.
void EditWorkspace(MainWindow& window) {
    using vesk::designer::tree::qt::TreeWindowWidget;
    bool seen = false;
    QTimer::singleShot(200, [&seen] {
        WaitFor([] {
            return dynamic_cast<TreeWindowWidget*>(QApplication::activeModalWidget()) != nullptr;
        });
        auto* dialog = dynamic_cast<TreeWindowWidget*>(QApplication::activeModalWidget());
        Check(dialog != nullptr, "Edit Workspace shows the model tree window, modal");
        if (dialog == nullptr) {
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        seen = true;
        Check(QTest::qWaitForWindowExposed(dialog), "the model tree window is on the display");
        QTest::qWait(300);
        int nodes = 0;
        for (QTreeWidgetItemIterator it(dialog->Tree()); *it != nullptr; ++it)
            ++nodes;
        std::printf("model tree window \"%s\": %d nodes\n",
                    dialog->windowTitle().toUtf8().constData(), nodes);
        Check(nodes >= 10, "the tree shows the model's folders");
        const QImage image = dialog->screen()->grabWindow(dialog->winId()).toImage();
        QTreeWidget* tree = dialog->Tree();
        const QRect treeRect(tree->mapTo(dialog, QPoint(0, 0)), tree->size());
        const int dark = DarkPixels(image, treeRect.intersected(image.rect()));
        std::printf("dark pixels in the tree: %d\n", dark);
        Check(dark > 200, "the display shows the tree's node texts");
        dialog->close();
    });
    auto& frame = window.Logic().GetFrame();
    ChooseFromMenu(window, frame.Item(u"mnuWorkspace"), frame.Item(u"mnuWorkspaceEdit"));
    Check(seen, "Edit Workspace returns once its window is closed");
    TreeWindowWidget* widget = window.Tree().Dialog().Widget();
    Check(widget == nullptr || !widget->isVisible(), "the model tree window is closed");
}

void Drive(MainWindow& window, const std::string& shot) {
    Check(QTest::qWaitForWindowExposed(&window), "the main window is shown");
    QTest::qWait(300);
    // The selection dialog is modal: it is answered from the loop it runs.
    QTimer::singleShot(200, [] {
        WaitFor([] {
            return dynamic_cast<vesk::forms::DocumentSelectionDialog*>(
                       QApplication::activeModalWidget()) != nullptr;
        });
        auto* dialog =
            dynamic_cast<vesk::forms::DocumentSelectionDialog*>(QApplication::activeModalWidget());
        Check(dialog != nullptr, "Open Document asks for the document");
        if (dialog == nullptr) return;
        for (auto [combo, text] : {std::pair{dialog->TypeCombo(), "Network"},
                                   std::pair{dialog->DocumentCombo(), "North"}}) {
            combo->lineEdit()->selectAll();
            QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(combo->lineEdit(), QString::fromLatin1(text));
        }
        const bool ready = dialog->OkButton()->isEnabled();
        Check(ready, "the document North can be chosen");
        if (ready)
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        else
            dialog->reject();
    });
    auto& frame = window.Logic().GetFrame();
    ChooseFromMenu(window, frame.Item(u"mnuDocument"), frame.Item(u"mnuDocumentOpenDocument"));
    Check(WaitFor([&] { return !window.ViewWindows().empty(); }), "a view window opened");
    if (window.ViewWindows().empty()) return;
    auto* view = window.ViewWindows().front();
    QWidget* sub = view->parentWidget();
    if (auto* mdi = qobject_cast<QMdiSubWindow*>(sub)) mdi->showMaximized();
    QTest::qWait(800);
    const auto before = ActiveArea(window);
    // The whole document as it opened: the picture kept.
    const QPixmap opened = window.screen()->grabWindow(window.winId());

    // Zoom In from the toolbar, then a click in the middle of the view.
    QToolBar* bar = window.Toolbar(ToolbarId::Standard);
    const int zoom = frame.standard.PositionOfKey(u"SetZoomInMode");
    QWidget* button = bar->widgetForAction(window.Buttons(ToolbarId::Standard).ActionOf(zoom));
    Check(button != nullptr && button->isEnabled(), "Zoom In is offered with a view open");
    if (button != nullptr) QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(300);
    Check(frame.standard.Button(zoom).value == 1, "the Zoom In button shows pressed");
    QWidget* surface = view->Surface();
    if (surface != nullptr) {
        QTest::mouseMove(surface, surface->rect().center());
        QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
    }
    Check(WaitFor([&] { return ActiveArea(window) != before; }, 5000),
          "a click with Zoom In zooms the view");
    const auto after = ActiveArea(window);
    std::printf("view before %g %g %g %g after %g %g %g %g\n", before[0], before[1], before[2],
                before[3], after[0], after[1], after[2], after[3]);
    Check(after[2] - after[0] < before[2] - before[0], "the view shows less after zooming in");
    QTest::qWait(800);
    Check(frame.status.Text(3).starts_with(u"UserSpace X= "), "the pointer shows in user space");

    // What the display shows, probed where the view is.
    const QPixmap grabbed = window.screen()->grabWindow(window.winId());
    const QImage image = grabbed.toImage();
    const bool saved = opened.save(QString::fromStdString(shot), "PNG");
    Check(saved, "the screenshot is written");
    const QRect viewRect(surface->mapTo(&window, QPoint(0, 0)), surface->size());
    const int coloured = ColouredPixels(image, viewRect.intersected(image.rect()));
    std::printf("drawing pixels in the view: %d\n", coloured);
    Check(coloured > viewRect.width() * viewRect.height() / 2,
          "the screenshot shows the engine's drawing filling the view");
    const int net = PixelsUnlikeBackground(image, viewRect.intersected(image.rect()));
    std::printf("net pixels in the view: %d\n", net);
    Check(net > 100, "the screenshot shows the document's mains drawn over the background");
    const QRect toolbarRect(bar->mapTo(&window, QPoint(0, 0)), bar->size());
    Check(ColouredPixels(image, toolbarRect.intersected(image.rect())) > 200,
          "the screenshot shows the toolbar pictures");

    EditWorkspace(window);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: designer_drive SCREENSHOT.png SESSION.ini\n");
        return 2;
    }
    const std::string shot = argv[1];
    char* args[] = {argv[0], argv[2], nullptr};
    const int code = vesk::designer::shell::qt::RunDesigner(2, args, [shot](MainWindow& window) {
        Drive(window, shot);
        std::printf("driven: %d failures\n", g_failures);
        std::fflush(stdout);
        window.Logic().Quit();
    });
    std::printf("designer ended with %d\n", code);
    return code != 0 ? code : (g_failures == 0 ? 0 : 1);
}
