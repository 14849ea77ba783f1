// The cvdesigner program driven as a user drives it, through Qt's test API on a real display:
//
//   designer_drive SCREENSHOT.png SESSION.ini
//
// runs the designer on the session, opens the document North from the Document menu (typing its
// type and name into the selection dialog) and probes the view as it opened (background, stations,
// their labels, mains); chooses Zoom In on the toolbar and clicks the middle of the view, probes
// again and writes the picture of the document as it opened; last Edit Workspace shows the
// session's model tree, which is probed and closed. Before zooming, with Edit and Move chosen, a
// station is clicked and dragged 60 pixels with real X events (xdotool), and the view probed for
// it and its main at the new place. Prints what it saw; exits 0 when the drawing
// was found and the view zoomed.
//
//   designer_drive edit FILTERSHOT.png SESSION.ini
//   designer_drive check - SESSION.ini
//
// edit: Edit Workspace; the valve's page (its picture written to tree.png in the current
// folder), the valve's line colour on it, then its property
// State, the Filters tab, the extension button of the filter
// "open", and in the filter-effect window the fill colour typed in; the window is written to
// FILTERSHOT and probed for the colour's swatch; then Save, and the program quits. check: a
// second start finds the edits on the pages and in the saved model file.
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest/QTest>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cvo/views.h"
#include "designer/components/qt_symbol_dialogs.h"
#include "designer/pages/filter/qt/filter_window_dialog.h"
#include "designer/panel/panel_widget.h"
#include "designer/shell/main_window.h"
#include "designer/shell/model_tree.h"
#include "designer/tree/qt/qt_tree_window.h"
#include "platform/forms/qt_dialogs.h"
#include "platform/forms/qt_grid.h"
#include "platform/forms/qt_shell.h"
#include "platform/forms/qt_tabs.h"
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

// Counts the pixels of the rectangle of that colour, each channel within 24 of it.
int PixelsOf(const QImage& image, const QRect& r, QColor colour) {
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) <= 24 &&
                     std::abs(c.green() - colour.green()) <= 24 &&
                     std::abs(c.blue() - colour.blue()) <= 24;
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

// The centres of the discs of that colour in the rectangle, at least `minPixels` each.
std::vector<QPoint> Discs(const QImage& image, const QRect& r, QColor colour, int minPixels) {
    const auto near = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return std::abs(c.red() - colour.red()) <= 24 &&
               std::abs(c.green() - colour.green()) <= 24 &&
               std::abs(c.blue() - colour.blue()) <= 24;
    };
    std::vector<char> seen(static_cast<std::size_t>(r.width() * r.height()), 0);
    const auto at = [&](int x, int y) -> char& {
        return seen[static_cast<std::size_t>((y - r.top()) * r.width() + (x - r.left()))];
    };
    std::vector<QPoint> centres;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (at(x, y) != 0 || !near(x, y)) continue;
            std::vector<QPoint> todo{{x, y}};
            at(x, y) = 1;
            long sx = 0, sy = 0, n = 0;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                sx += p.x();
                sy += p.y();
                ++n;
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (!r.contains(q) || at(q.x(), q.y()) != 0 || !near(q.x(), q.y())) continue;
                    at(q.x(), q.y()) = 1;
                    todo.push_back(q);
                }
            }
            if (n >= minPixels)
                centres.emplace_back(static_cast<int>(sx / n), static_cast<int>(sy / n));
        }
    return centres;
}

// Real X pointer events, as a hand on the mouse makes them: xdotool with screen coordinates.
// Each step is followed by a pause so the program sees the events one by one.
bool Pointer(const QStringList& args) {
    const int code = QProcess::execute(QStringLiteral("xdotool"), args);
    QTest::qWait(150);
    return code == 0;
}

bool PointerTo(QPoint screen) {
    return Pointer({"mousemove", QString::number(screen.x()), QString::number(screen.y())});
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

// Edit and Move from the Select toolbar; then, with real X events, a click on a station and a
// press on it dragged 60 pixels and released. The station must be drawn at the new place and
// not at the old one, its mains following it.
void DragStation(MainWindow& window, const QRect& viewRect) {
    auto& frame = window.Logic().GetFrame();
    QToolBar* bar = window.Toolbar(ToolbarId::Select);
    const int move = frame.select.PositionOfKey(u"SetEditAndMoveMode");
    QWidget* button = bar->widgetForAction(window.Buttons(ToolbarId::Select).ActionOf(move));
    Check(button != nullptr && button->isEnabled(), "Edit and Move is offered with a view open");
    if (button == nullptr) return;
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(300);
    Check(frame.select.Button(move).value == 1, "the Edit and Move button shows pressed");

    const QColor blue(0, 0, 255), red(255, 0, 0);
    const QImage before = window.screen()->grabWindow(window.winId()).toImage();
    const QRect r = viewRect.intersected(before.rect());
    const auto box = [](QPoint c, int half) {
        return QRect(c - QPoint(half, half), QSize(2 * half + 1, 2 * half + 1));
    };
    // A station and a way 60 pixels off it that ends on empty background inside the view.
    QPoint from, to;
    for (const QPoint c : Discs(before, r, blue, 40)) {
        for (const QPoint d : {QPoint(60, 0), QPoint(-60, 0), QPoint(0, 60), QPoint(0, -60)}) {
            const QRect target = box(c + d, 20);
            if (!r.contains(target) || PixelsUnlikeBackground(before, target) > 0) continue;
            from = c;
            to = c + d;
            break;
        }
        if (!to.isNull()) break;
    }
    Check(!to.isNull(), "a station has room to be dragged 60 pixels");
    if (to.isNull()) return;
    std::printf("dragging the station at %d,%d to %d,%d\n", from.x(), from.y(), to.x(), to.y());
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    // A click selects the station; a press on it, a few moves and a release drag it. The pause
    // keeps the press from making a double click.
    bool sent = PointerTo(origin + from) && Pointer({"click", "1"}) && Pointer({"sleep", "0.6"});
    sent = sent && Pointer({"mousedown", "1"});
    // A hand never moves quite straight: the way wanders a pixel or two across, which is what
    // starts a move (a press followed by moves along one axis only stays a click).
    const QPoint across = (to - from).x() == 0 ? QPoint(2, 0) : QPoint(0, 2);
    for (int step = 1; sent && step <= 6; ++step)
        sent = PointerTo(origin + from + (to - from) * step / 6 + (step < 6 ? across : QPoint()));
    sent = sent && Pointer({"mouseup", "1"});
    Check(sent, "xdotool moves the pointer and presses its button");
    QTest::qWait(600);

    const QImage after = window.screen()->grabWindow(window.winId()).toImage();
    const int atOld = PixelsOf(after, box(from, 4), blue);
    const int atNew = PixelsOf(after, box(to, 6), blue);
    std::printf("station pixels at the old place: %d, at the new place: %d\n", atOld, atNew);
    Check(atNew > 40, "the dragged station is drawn at the new place");
    Check(atOld < 10, "the dragged station is no longer drawn at the old place");
    Check(PixelsOf(after, box(to, 14), Qt::black) > 8,
          "the station stays selected: its marks are drawn at the new place");
    // A main drawn around the new place, where there was none, joins the station there.
    const int mainsBefore = PixelsOf(before, box(to, 30), red);
    const int mainsAfter = PixelsOf(after, box(to, 30), red);
    std::printf("main pixels around the new place: %d before, %d after\n", mainsBefore, mainsAfter);
    Check(mainsAfter - mainsBefore > 12, "the station's main follows it");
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
    // The whole document as it opened: the picture kept, its stations and mains probed.
    const QPixmap opened = window.screen()->grabWindow(window.winId());
    QWidget* surface = view->Surface();
    if (surface == nullptr) return;
    const QRect viewRect(surface->mapTo(&window, QPoint(0, 0)), surface->size());
    {
        const QImage image = opened.toImage();
        const QRect r = viewRect.intersected(image.rect());
        const int white = PixelsOf(image, r, Qt::white);
        std::printf("white pixels in the view: %d of %d\n", white, r.width() * r.height());
        Check(white > r.width() * r.height() / 2,
              "the engine paints the view in the document type's view colour");
        // Three stations, each a disc of the group's blue some ten pixels across.
        const int stations = PixelsOf(image, r, QColor(0, 0, 255));
        std::printf("station pixels in the view: %d\n", stations);
        Check(stations > 3 * 150, "the stations show as nodes at the sample's scale");
        // Their labels: navy text, its smoothed edges bluish grey (the discs' edges are
        // bluish white).
        int labels = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                labels +=
                    c.blue() - c.red() > 40 && c.blue() < 230 && std::abs(c.red() - c.green()) < 16;
            }
        std::printf("label pixels in the view: %d\n", labels);
        Check(labels > 100, "the stations' labels show");
        const int mains = PixelsOf(image, r, QColor(255, 0, 0));
        std::printf("main pixels in the view: %d\n", mains);
        Check(mains > 400, "the mains show as links between the stations");
    }

    DragStation(window, viewRect);

    // Zoom In from the toolbar, then a click in the middle of the view.
    QToolBar* bar = window.Toolbar(ToolbarId::Standard);
    const int zoom = frame.standard.PositionOfKey(u"SetZoomInMode");
    QWidget* button = bar->widgetForAction(window.Buttons(ToolbarId::Standard).ActionOf(zoom));
    Check(button != nullptr && button->isEnabled(), "Zoom In is offered with a view open");
    if (button != nullptr) QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(300);
    Check(frame.standard.Button(zoom).value == 1, "the Zoom In button shows pressed");
    QTest::mouseMove(surface, surface->rect().center());
    QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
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
    const int net = PixelsUnlikeBackground(image, viewRect.intersected(image.rect()));
    std::printf("net pixels in the view: %d\n", net);
    Check(net > 100, "the zoomed view shows the mains drawn over the background");
    const QRect toolbarRect(bar->mapTo(&window, QPoint(0, 0)), bar->size());
    Check(ColouredPixels(image, toolbarRect.intersected(image.rect())) > 200,
          "the screenshot shows the toolbar pictures");

    EditWorkspace(window);
}

// ---- the property and filter pages, edited and found again ---------------------------------

using vesk::designer::pages::filter::qt::FilterWindowDialog;
using vesk::designer::panel::qt::PanelWidget;
using vesk::designer::tree::qt::TreeWindowWidget;

// Colours are indexes into the engine's palette.
constexpr char kGreen[] = "2";      // the filter's new fill colour: pure green
constexpr char kLineColour[] = "1"; // the valve's new line colour: pure red

// Clicks the node of that text, its folders opened first.
bool ClickNode(TreeWindowWidget& dialog, const QString& text) {
    QTreeWidget* tree = dialog.Tree();
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        if ((*it)->text(0) != text) continue;
        for (QTreeWidgetItem* p = (*it)->parent(); p != nullptr; p = p->parent())
            p->setExpanded(true);
        tree->scrollToItem(*it);
        QTest::qWait(100);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
        QTest::qWait(300);
        return true;
    }
    return false;
}

vesk::forms::qt::GridWidget* GridOf(PanelWidget& panel) {
    return panel.GridView();
}

int RowOf(PanelWidget& panel, std::u16string_view caption, int column = 0) {
    const vesk::forms::Grid& grid = GridOf(panel)->Model();
    for (int r = 0; r < grid.Rows(); ++r)
        if (column < grid.Cols() && grid.TextMatrix(r, column) == caption) return r;
    return -1;
}

bool ChooseTab(PanelWidget& panel, const QString& key) {
    QTabBar* tabs = panel.TabView();
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) != key) continue;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        QTest::qWait(300);
        return true;
    }
    return false;
}

void ClickCell(PanelWidget& panel, int row, int col) {
    auto* grid = GridOf(panel);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellPixels(row, col).center());
    QTest::qWait(300);
}

// Types a value into the row's text box as a user does: a click on the value, the text, Enter,
// then a click on another row.
bool TypeValue(PanelWidget& panel, std::u16string_view caption, const QString& text,
               std::u16string_view elsewhere) {
    const int row = RowOf(panel, caption);
    if (row < 0) return false;
    // A row whose click opens the colour picker is answered there with the number's colour.
    QTimer::singleShot(200, [text] {
        WaitFor([] { return qobject_cast<QColorDialog*>(QApplication::activeModalWidget()); },
                1500);
        auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (picker == nullptr) return;
        const int n = text.toInt();
        picker->setCurrentColor(QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF));
        QTest::qWait(200);
        picker->accept();
    });
    ClickCell(panel, row, 1);
    QTest::qWait(300);
    if (GridOf(panel)->Model().TextMatrix(row, 1) == text.toStdU16String()) return true;
    QWidget* box = panel.EditorView(vesk::designer::panel::Editor::TxtAscii);
    if (box == nullptr || !box->isVisible()) return false;
    // The box opens on the value: it is rubbed out, then the new one typed.
    const int old = static_cast<int>(GridOf(panel)->Model().TextMatrix(row, 1).size());
    QTest::keyClick(box, Qt::Key_End);
    for (int i = 0; i < old; ++i)
        QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::qWait(200);
    const int other = RowOf(panel, elsewhere);
    if (other >= 0) ClickCell(panel, other, 1);
    return true;
}

std::u16string CellText(PanelWidget& panel, std::u16string_view caption) {
    const int row = RowOf(panel, caption);
    return row < 0 ? u"<no row>" : GridOf(panel)->Model().TextMatrix(row, 1);
}

std::string Utf8(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())).toStdString();
}

// Counts the pixels of the picture near pure green.
int GreenPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 200 && c.red() < 60 && c.blue() < 60) ++count;
        }
    return count;
}

// In the filter-effect window: the Effects tab, the fill colour typed (edit) or read (check).
void InFilterWindow(bool edit, const std::string& shot) {
    WaitFor([] { return dynamic_cast<FilterWindowDialog*>(QApplication::activeModalWidget()); });
    auto* dialog = dynamic_cast<FilterWindowDialog*>(QApplication::activeModalWidget());
    Check(dialog != nullptr, "the filter row's button opens the filter-effect window");
    if (dialog == nullptr) {
        if (QWidget* other = QApplication::activeModalWidget()) other->close();
        return;
    }
    Check(QTest::qWaitForWindowExposed(dialog), "the filter-effect window is on the display");
    PanelWidget& panel = *dialog->Panel();
    Check(dialog->windowTitle() == "Filter Effects", "the window is titled Filter Effects");
    Check(ChooseTab(panel, "Effects"), "the filter has an Effects tab");
    // The preview: the valve as the filter draws it, its fill the filter's colour (yellow).
    const auto previewPixels = [dialog] {
        QApplication::processEvents();
        const QImage picture = dialog->Picture()->grab().toImage();
        std::printf("green pixels in the preview: %d\n", GreenPixels(picture));
        int yellow = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 200 && c.blue() < 60) ++yellow;
            }
        return yellow;
    };
    const int yellowBefore = previewPixels();
    std::printf("yellow pixels in the preview: %d\n", yellowBefore);
    if (edit) Check(yellowBefore > 100, "the preview draws the valve in the filter's fill colour");
    if (edit) {
        Check(TypeValue(panel, u"Fill Color", kGreen, u"Line Width"),
              "the fill colour is typed into its row");
        std::printf("fill colour shown: %s\n", Utf8(CellText(panel, u"Fill Color")).c_str());
        Check(CellText(panel, u"Fill Color") == u"2", "the fill colour row shows the colour");
        const int yellowAfter = previewPixels();
        std::printf("yellow pixels in the preview after the edit: %d\n", yellowAfter);
        Check(yellowAfter < yellowBefore / 4, "the preview is drawn again with the new fill");
        Check(GreenPixels(dialog->Picture()->grab().toImage()) > 100,
              "the preview draws the valve in the new fill colour");
        // The row entered again shows its colour in the swatch.
        ClickCell(panel, RowOf(panel, u"Fill Color"), 1);
        QTest::qWait(400);
        const QPixmap grabbed = dialog->screen()->grabWindow(dialog->winId());
        Check(grabbed.save(QString::fromStdString(shot), "PNG"), "the window's picture is written");
        const QImage image = grabbed.toImage();
        // The preview is green too: the swatch's green is what lies outside it.
        QImage outside = image;
        const QRect previewRect(dialog->Picture()->mapTo(dialog, QPoint(0, 0)),
                                dialog->Picture()->size());
        outside.fill(Qt::white);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!previewRect.contains(x, y))
                    outside.setPixelColor(x, y, image.pixelColor(x, y));
        const int green = GreenPixels(outside);
        std::printf("green pixels in the filter window outside the preview: %d\n", green);
        Check(green > 50, "the window shows the new fill colour in its swatch");
        const QRect gridRect(GridOf(panel)->mapTo(dialog, QPoint(0, 0)), GridOf(panel)->size());
        const int dark = DarkPixels(image, gridRect.intersected(image.rect()));
        std::printf("dark pixels in the filter window's grid: %d\n", dark);
        Check(dark > 200, "the window shows the filter's rows");
    } else {
        std::printf("fill colour found: %s\n", Utf8(CellText(panel, u"Fill Color")).c_str());
        Check(CellText(panel, u"Fill Color") == u"2",
              "a second start shows the filter's new fill colour");
    }
    QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
}

// The model tree window: the graphic type's line colour, then the property's filter; Save.
void InTreeWindow(bool edit, const std::string& shot) {
    WaitFor([] { return dynamic_cast<TreeWindowWidget*>(QApplication::activeModalWidget()); });
    auto* dialog = dynamic_cast<TreeWindowWidget*>(QApplication::activeModalWidget());
    Check(dialog != nullptr, "Edit Workspace shows the model tree window");
    if (dialog == nullptr) return;
    Check(QTest::qWaitForWindowExposed(dialog), "the model tree window is on the display");
    PanelWidget& panel = *dialog->Panel();

    Check(ClickNode(*dialog, "Valve"), "the tree shows the graphic type Valve");
    if (edit) {
        // The window as it shows the valve's page: the picture kept as tree.png.
        QTest::qWait(300);
        const QImage image = dialog->screen()->grabWindow(dialog->winId()).toImage();
        Check(image.save(QStringLiteral("tree.png"), "PNG"),
              "the tree window's picture is written");
        const QRect panelRect(panel.mapTo(dialog, QPoint(0, 0)), panel.size());
        Check(DarkPixels(image, panelRect.intersected(image.rect())) > 200,
              "the window shows the valve's page");
    }
    if (RowOf(panel, u"Line Color") < 0) ChooseTab(panel, "Effects");
    Check(RowOf(panel, u"Line Color") >= 0, "the graphic type's page has a Line Color row");
    if (edit)
        Check(TypeValue(panel, u"Line Color", kLineColour, u"Line Width"),
              "the valve's line colour is set in its row");
    Check(CellText(panel, u"Line Color") == u"1",
          edit ? "the line colour row shows the colour"
               : "a second start shows the valve's new line colour");

    // A flag model's page draws the model in the panel's preview.
    Check(ClickNode(*dialog, "alarm"), "the tree shows the flag model alarm");
    {
        QApplication::processEvents();
        QWidget* picture = dialog->Picture();
        const QImage image = picture->grab().toImage();
        const QColor background = image.pixelColor(0, 0);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += image.pixelColor(x, y) != background &&
                         image.pixelColor(x, y) != QColor(Qt::white);
        std::printf("drawn pixels in the flag model's preview: %d\n", drawn);
        Check(picture->isVisible() && drawn > 100, "the flag model's preview draws the model");
    }

    Check(ClickNode(*dialog, "State - (Kind)"), "the tree shows the valve's property State");
    ChooseTab(panel, "General");
    Check(CellText(panel, u"Property Type") == u"Discrete", "the property page shows State");
    Check(ChooseTab(panel, "Filters"), "the property page has a Filters tab");
    const int row = RowOf(panel, u"open", 1);
    Check(row > 0, "the Filters tab lists the filter open");
    if (row > 0) {
        ClickCell(panel, row, 1);
        QPushButton* ext = nullptr;
        for (QPushButton* b : panel.findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == "...") ext = b;
        Check(ext != nullptr, "the filter row shows its extension button");
        if (ext != nullptr) {
            QTimer::singleShot(200, [edit, shot] { InFilterWindow(edit, shot); });
            QTest::mouseClick(ext, Qt::LeftButton);
            QTest::qWait(300);
        }
        Check(RowOf(panel, u"open", 1) == row, "the property page shows its filters again");
    }
    if (edit) {
        QPushButton* save = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == "Save") save = b;
        Check(save != nullptr, "the model tree window has a Save button");
        if (save != nullptr) QTest::mouseClick(save, Qt::LeftButton);
        QTest::qWait(500);
    }
    dialog->close();
}

// A file of the session as text: UTF-16 after its mark, else as it is.
std::string SessionText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xff\xfe"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2)
            .toStdString();
    return bytes.toStdString();
}

// Where the setting stands with its number whole (2, not 25), from `from` on; npos if nowhere.
std::size_t FindSetting(const std::string& text, const std::string& setting, std::size_t from) {
    for (auto at = text.find(setting, from); at != std::string::npos;
         at = text.find(setting, at + 1)) {
        const std::size_t after = at + setting.size();
        if (after >= text.size() || std::isdigit(static_cast<unsigned char>(text[after])) == 0)
            return at;
    }
    return std::string::npos;
}

void DriveFilters(MainWindow& window, bool edit, const std::string& shot, const std::string& ini) {
    Check(QTest::qWaitForWindowExposed(&window), "the main window is shown");
    QTest::qWait(300);
    const QDir folder = QFileInfo(QString::fromStdString(ini)).dir();
    QTimer::singleShot(200, [edit, shot] { InTreeWindow(edit, shot); });
    auto& frame = window.Logic().GetFrame();
    ChooseFromMenu(window, frame.Item(u"mnuWorkspace"), frame.Item(u"mnuWorkspaceEdit"));
    if (!edit) {
        const std::string ctx = SessionText(folder.filePath("plant.ctx"));
        const auto open = ctx.find("\"open\"");
        const auto fill = FindSetting(ctx, "FFillColor\t2", open == std::string::npos ? 0 : open);
        Check(open != std::string::npos && fill != std::string::npos,
              "the saved model gives the filter open its new fill colour");
        {
            // The valve's group: its line colour before the group ends.
            const auto valve = ctx.find("FObjectName\t\"Valve\"");
            const auto end = ctx.find("END_GROUP", valve == std::string::npos ? 0 : valve);
            const auto line =
                FindSetting(ctx, "FLineColor\t1", valve == std::string::npos ? 0 : valve);
            Check(valve != std::string::npos && line != std::string::npos && line < end,
                  "the saved model gives the valve its new line colour");
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool filters =
        argc == 4 && (std::string(argv[1]) == "edit" || std::string(argv[1]) == "check");
    if (argc != 3 && !filters) {
        std::fprintf(stderr, "usage: designer_drive SCREENSHOT.png SESSION.ini\n"
                             "       designer_drive edit|check SCREENSHOT.png SESSION.ini\n");
        return 2;
    }
    const bool edit = filters && std::string(argv[1]) == "edit";
    const std::string shot = argv[filters ? 2 : 1];
    const std::string ini = argv[filters ? 3 : 2];
    char* args[] = {argv[0], argv[filters ? 3 : 2], nullptr};
    const int code = vesk::designer::shell::qt::RunDesigner(2, args, [&](MainWindow& window) {
        if (filters)
            DriveFilters(window, edit, shot, ini);
        else
            Drive(window, shot);
        std::printf("driven: %d failures\n", g_failures);
        std::fflush(stdout);
        window.Logic().Quit();
    });
    std::printf("designer ended with %d\n", code);
    return code != 0 ? code : (g_failures == 0 ? 0 : 1);
}
