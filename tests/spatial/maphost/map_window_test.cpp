// The map host's window on Qt's offscreen platform: the toolbar's actions bound to the
// commands' pictures, tooltips and states, a toolbar click running the host's own tool, a
// click on the map selecting a hydrant, the schematic views as tabs of the pane beside the map.
#include "platform/text/utf.h"
#include "platform/win/qt_host.h"
#include "platform/win/window.h"
#include "spatial/maphost/application.h"
#include "spatial/maphost/qt/folder_dialog.h"
#include "spatial/maphost/qt/map_painter.h"
#include "spatial/maphost/qt/map_window.h"
#include "spatial_fixture.h"
#include "temp_dir.h"
#include "water_network.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

namespace vesk::maphost {
namespace {

namespace fs = std::filesystem;

// Returns the one QApplication of the test process, built on the first call and never deleted.
// Both the fixture and the plain tests call it, because Qt needs an application object before any
// widget exists or any text is drawn.
QApplication& App() {
    // QApplication takes argc by reference and keeps using argv, so all three stay static to live
    // as long as the application does.
    static int argc = 1;
    static char name[] = "test_maphost_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The constructor loads the platform plugin, so QT_QPA_PLATFORM has to be set before this
        // line. The 1 passed to setenv replaces a value already in the environment.
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Gives each test a freshly written water network of 60 junctions, opened in a map and shown in a
// window. The window is built on references to the map and the Qt host, which fixes the order of
// creation and its reverse in TearDown.
class MapWindowTest : public spatial::testing::SpatialFixture {
  protected:
    void SetUp() override {
        App();
        SpatialFixture::SetUp();
        folder = vesk::testing::MakeTempDir("maphost_qt");
        samples::WaterNetworkOptions options;
        options.junctions = 60;
        samples::WriteGeoPackage(*samples::BuildWaterNetwork(options), folder / "water.gpkg");
        qtHost = std::make_unique<win::QtHost>();
        map = std::make_unique<Application>();
        // A fatal failure here leaves SetUp with no window built. GoogleTest then skips the test
        // body but still runs TearDown, where resetting an empty pointer does nothing.
        ASSERT_TRUE(map->Open(folder / "water.gpkg"));
        window = std::make_unique<qt::MapWindow>(*map, *qtHost);
        window->show();
        // Delivers the events that show() posted, so the widgets have their sizes before a test
        // reads positions from them.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window goes before the map and host it refers to, and the folder is deleted last,
        // once the map that opened the file in it is gone.
        window.reset();
        map.reset();
        qtHost.reset();
        SpatialFixture::TearDown();
        fs::remove_all(folder);
    }
    // Looks an action up by its object name among the children of every toolbar; if several match,
    // the last one wins. A missing name records a failure but doesn't stop the test, and null is
    // returned.
    QAction* Action(const char* className) {
        QAction* action = nullptr;
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            if (QAction* a = bar->findChild<QAction*>(className)) action = a;
        EXPECT_NE(action, nullptr) << className;
        return action;
    }

    fs::path folder;
    std::unique_ptr<win::QtHost> qtHost;
    std::unique_ptr<Application> map;
    std::unique_ptr<qt::MapWindow> window;
};

TEST_F(MapWindowTest, ToolbarShowsTheCommandsAndRunsTheHostsTools) {
    // Counts by name prefix, which leaves out separators and the host's own actions. The total is
    // exact, so putting one more Cv action on a toolbar, or taking one off, means changing the
    // number below.
    qsizetype actions = 0;
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            actions += action->objectName().startsWith(QStringLiteral("Cv")) ? 1 : 0;
    EXPECT_EQ(actions, 61);
    // The host's own beside them: the map can be read again; nothing is selected to add.
    EXPECT_TRUE(Action("HostRefreshMap")->isEnabled());
    EXPECT_FALSE(Action("HostAddSelection")->isEnabled());
    QAction* save = Action("CvSaveWorkspace");
    EXPECT_EQ(save->toolTip(), QStringLiteral("Save Workspace"));
    EXPECT_FALSE(save->isEnabled()) << "no session open";
    EXPECT_FALSE(save->icon().isNull());
    EXPECT_TRUE(Action("CvOpenSession")->isEnabled());
    EXPECT_EQ(Action("CvFitAll")->toolTip(), QStringLiteral("tip CVGCommandFitAll"));
    // The tool and the button are checked separately: triggering has to change the map's current
    // tool, and the action's checked state has to follow it.
    Action("CvPan")->trigger();
    EXPECT_EQ(map->CurrentTool(), Tool::Pan);
    EXPECT_TRUE(Action("CvPan")->isChecked());
}

// The views' pane: a tab per view whose window fills it, removed when the view closes.
TEST_F(MapWindowTest, SchematicViewsOpenAsTabsOfThePane) {
    // Both members are callables that can be empty, so the test stops here unless they have been
    // filled in by the time the window is built.
    ASSERT_TRUE(map->openViewWindow && map->closeViewWindow);
    const win::Hwnd first = map->openViewWindow(u"Doc::A", u"View1");
    const win::Hwnd second = map->openViewWindow(u"Doc::B", u"View2");
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    auto* pane = window->findChild<QTabWidget*>("schematicViews");
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->count(), 2);
    // The tab shows only what follows the "::", so Doc::B becomes B, and the full name goes into
    // the tooltip.
    EXPECT_EQ(pane->tabText(1), QStringLiteral("B")) << "the name the user gave the document";
    EXPECT_EQ(pane->tabToolTip(1), QStringLiteral("Doc::B"));
    EXPECT_EQ(pane->currentIndex(), 1) << "the new view is shown";
    QApplication::processEvents();
    // The window layer follows the tab's size.
    win::Rect client;
    win::GetClientRect(second, &client);
    // The second view is the current tab, so the current widget is the one its window has to
    // match.
    EXPECT_EQ(client.Width(), pane->currentWidget()->width());
    EXPECT_EQ(client.Height(), pane->currentWidget()->height());
    EXPECT_GT(client.Height(), 100);

    // An unknown name is reported as false and closes nothing: the count after the next call is 1,
    // so only View1 has gone.
    EXPECT_FALSE(map->closeViewWindow(u"View3"));
    EXPECT_TRUE(map->closeViewWindow(u"VIEW1")) << "view names compare ignoring case";
    EXPECT_EQ(pane->count(), 1);
    EXPECT_EQ(pane->tabText(0), QStringLiteral("B"));
    // Objects given to deleteLater() wait for a DeferredDelete event, which processEvents()
    // doesn't deliver here. Sending it explicitly, with null meaning every receiver, makes sure
    // the closed view's window is gone before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(win::IsWindow(first));
    EXPECT_TRUE(win::IsWindow(second));
}

TEST_F(MapWindowTest, AClickOnTheMapSelectsAHydrantAndTheStatusSaysSo) {
    const DrawnFeature* hydrant = nullptr;
    // There is no break, so the last drawn Hydrants item is the one clicked.
    for (const DrawnFeature& item : map->Drawing().Items())
        if (item.layer->name == "Hydrants") hydrant = &item;
    ASSERT_NE(hydrant, nullptr);
    // An item's first is an index into the point array shared by the whole drawing. ToPixel turns
    // that point into canvas pixels, and the int casts below drop the fraction, so 120.7 is
    // clicked at 120, less than a pixel away.
    const PixelPoint at = map->View().ToPixel(map->Drawing().Points()[hydrant->first]);
    // The click goes to the canvas and not the window, because the position is in canvas
    // coordinates. No tool is chosen first, so the test relies on the one a newly opened map has.
    QTest::mouseClick(window->Canvas(), Qt::LeftButton, {}, QPoint(int(at.x), int(at.y)));
    EXPECT_EQ(map->FocusMap().SelectionCount(), 1u);
    EXPECT_TRUE(map->IsSelected(hydrant->classId, hydrant->oid));
    bool said = false;
    // The message may be in any label of the status bar, so one match among them is enough.
    for (const QLabel* label : window->statusBar()->findChildren<QLabel*>())
        said = said || label->text() == QStringLiteral("1 feature(s) selected");
    EXPECT_TRUE(said);
}

// The map application's identify dialog and the editor's attribute window become windows that
// list each feature's fields and values: a new identify window each time, one attribute window.
TEST_F(MapWindowTest, IdentifyAndAttributeWindowsListTheFeaturesFields) {
    const gis::Layer* hydrants = nullptr;
    // Layers are looked for one level down, inside the groups; a top-level layer of that name
    // would not be found.
    for (const gis::Layer& group : map->FocusMap().Layers())
        for (const gis::Layer& l : group.layers)
            if (l.name == "Hydrants") hydrants = &l;
    ASSERT_NE(hydrants, nullptr);
    gis::Feature first;
    ASSERT_TRUE(hydrants->feature_class->Search()->Next(first));
    // Collects the feature tree of every visible top-level window with the given title. The title
    // keeps the Identify windows, still open at the end, out of the Attributes count.
    const auto windowsTitled = [&](const char* title) {
        std::vector<QTreeWidget*> trees;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QLatin1String(title))
                trees.push_back(w->findChild<QTreeWidget*>("features"));
        return trees;
    };
    // The dialog variable goes out of scope after each pass, yet the second pass expects two
    // visible windows, so a window has to outlast the variable that opened it.
    for (int shown = 1; shown <= 2; ++shown) {
        auto dialog = map->Gis().NewIdentifyDialog();
        dialog->AddLayer(*hydrants, first.oid);
        // An object id that the layer doesn't have: it still gets its own top-level item, whose
        // first child carries the explanation in place of field values.
        dialog->AddLayer(*hydrants, 999999);
        dialog->Show();
        QApplication::processEvents();
        const std::vector<QTreeWidget*> trees = windowsTitled("Identify");
        ASSERT_EQ(trees.size(), std::size_t(shown)) << "a new window each time";
        // Qt promises no order for top-level widgets, but both windows list the same two features,
        // so either tree will do.
        QTreeWidget* tree = trees.back();
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        const QTreeWidgetItem* feature = tree->topLevelItem(0);
        EXPECT_EQ(feature->text(0), QStringLiteral("Hydrants"));
        EXPECT_EQ(feature->text(1), QString::number(first.oid));
        EXPECT_EQ(feature->childCount(), int(hydrants->feature_class->Fields().size()));
        EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(1),
                  QStringLiteral("the feature does not exist"));
    }

    // The attribute window is given no feature directly; it lists the map's selection, hence the
    // single item expected below.
    map->FocusMap().Select(*hydrants, first);
    auto* editor = dynamic_cast<gis::Editor*>(map->Gis().FindExtension(gis::kEditorId));
    ASSERT_NE(editor, nullptr);
    auto* attributes =
        dynamic_cast<gis::AttributeWindow*>(editor->FindExtension(gis::kAttributeWindowId));
    ASSERT_NE(attributes, nullptr);
    attributes->Show();
    attributes->Show();
    QApplication::processEvents();
    const std::vector<QTreeWidget*> trees = windowsTitled("Attributes");
    ASSERT_EQ(trees.size(), 1u) << "one attribute window, shown again";
    ASSERT_EQ(trees[0]->topLevelItemCount(), 1);
    EXPECT_EQ(trees[0]->topLevelItem(0)->text(1), QString::number(first.oid));
}

TEST_F(MapWindowTest, ClosingTheWindowClosesTheMap) {
    // Makes the check after closing meaningful: the file name has to be there first for its
    // absence to show that the map was closed.
    ASSERT_FALSE(map->File().empty());
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(map->File().empty()) << "the map and its session are closed with the window";
}

TEST_F(MapWindowTest, TheTraceToolIsOnTheToolbar) {
    QAction* trace = Action("HostTrace");
    ASSERT_NE(trace, nullptr);
    EXPECT_TRUE(trace->isEnabled());
    trace->trigger();
    EXPECT_EQ(map->CurrentTool(), Tool::Trace);
    EXPECT_TRUE(trace->isChecked());
    // Choosing another tool has to release the trace button, so the checked state follows the
    // current tool and not just the last click on that button.
    Action("CvPan")->trigger();
    EXPECT_FALSE(trace->isChecked());
}

// Each marker drawn in its own shape and colour around its point: probes where the shape is
// coloured and where a square of the marker's size would be but the shape is not.
TEST(MapMarkers, EachMarkerDrawsItsShapeInItsColour) {
    App();
    const auto marker = [](gis::SymbolKind kind, double size, int style = 0) {
        gis::Symbol s;
        s.kind = kind;
        s.size = size;
        s.style = style;
        s.color = 0x0000FF; // red, in the map's byte order
        return s;
    };
    using K = gis::SymbolKind;
    // A triangle is measured by length and width, so its size is left at 0. The probes fit a tip
    // at x = 10 and a base at x = -10: at x = -8 the half width is 6 * 18 / 20 = 5.4, which covers
    // y = 4, while at x = 8 it is 0.6, which leaves y = 5 blank.
    gis::Symbol triangle = marker(K::TriangleMarker, 0);
    triangle.length = 20, triangle.width = 12;
    gis::Symbol turned = triangle;
    // Angles turn counterclockwise: the tip that pointed right now points up, which is negative y
    // in the image.
    turned.angle = 90;
    gis::Symbol offset = marker(K::StyleMarker, 6, 1);
    // Offsets count y upwards and image rows run downwards, so (10, 10) puts the marker at (10,
    // -10). At size 6 it reaches only 3 pixels from there and leaves the point itself blank.
    offset.x_offset = 10, offset.y_offset = 10;
    gis::Symbol layered = marker(K::LayeredMarker, 20);
    // The first layer is drawn on top. The circle of size 10 covers the centre in red, while (8,
    // 8) lies outside it but inside the square of size 20, so it shows blue.
    layered.layers = {marker(K::StyleMarker, 10, 0), marker(K::StyleMarker, 20, 1)};
    layered.layers[1].color = 0xFF0000; // blue, under the red circle
    struct Case {
        const char* name;
        gis::Symbol symbol;
        std::vector<QPoint> coloured, blank; // from the point
        QRgb colour = qRgb(255, 0, 0);
    };
    // Blank probes tell similar shapes apart. For size 20, (8, 8) is 11.3 from the centre, outside
    // a circle of radius 10 but inside the square; (7, 7) is outside the diamond, where |x| + |y|
    // stays within 10.
    const Case cases[] = {
        {"circle", marker(K::StyleMarker, 20, 0), {{0, 0}, {8, 0}, {0, -8}}, {{8, 8}, {-8, -8}}},
        {"square", marker(K::StyleMarker, 20, 1), {{0, 0}, {8, 8}, {-8, -8}}, {{12, 0}}},
        {"cross", marker(K::StyleMarker, 20, 2), {{0, 0}, {8, 0}, {0, 8}}, {{6, 6}, {-6, -6}}},
        {"X", marker(K::StyleMarker, 20, 3), {{0, 0}, {5, 5}, {-5, 5}}, {{8, 0}, {0, -8}}},
        {"diamond", marker(K::StyleMarker, 20, 4), {{0, 0}, {7, 0}, {0, -7}}, {{7, 7}, {-7, 7}}},
        {"triangle", triangle, {{0, 0}, {6, 0}, {-8, 4}}, {{8, 5}, {8, -5}}},
        {"triangle turned up", turned, {{0, 0}, {0, -8}, {4, 8}}, {{5, -8}, {-5, -8}}},
        {"offset", offset, {{10, -10}}, {{0, 0}}},
        {"layered", layered, {{0, 0}}, {{12, 0}}},
        {"layered, bottom layer", layered, {{8, 8}}, {}, qRgb(0, 0, 255)},
    };
    for (const Case& c : cases) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&image);
            qt::PaintMarker(painter, c.symbol, QPointF(50, 50));
        }
        // Colours are compared exactly, so a new probe should sit clear of the shape's edge, where
        // smoothing could mix the colour with white.
        for (const QPoint& p : c.coloured)
            EXPECT_EQ(image.pixel(QPoint(50, 50) + p), c.colour)
                << c.name << " at " << p.x() << "," << p.y();
        for (const QPoint& p : c.blank)
            EXPECT_EQ(image.pixel(QPoint(50, 50) + p), qRgb(255, 255, 255))
                << c.name << " at " << p.x() << "," << p.y();
    }
    // A character marker: its glyph's ink in its colour, around the point and within its size;
    // the selection's colour replaces a marker's own.
    gis::Symbol letter = marker(K::CharacterMarker, 30);
    letter.font = "Liberation Sans";
    letter.code = 'B';
    const QColor selection(0, 255, 255);
    // The cast gives both list entries the same type, which the loop needs to deduce its list. The
    // null pass expects the marker's own red, the other the selection's colour.
    for (const QColor* colour : {static_cast<const QColor*>(nullptr), &selection}) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            qt::PaintMarker(painter, letter, QPointF(50, 50), colour);
        }
        const QRgb ink = colour != nullptr ? colour->rgb() : qRgb(255, 0, 0);
        int inside = 0, outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // Half of size 30 is 15, so the ink has to stay between 35 and 65 in both
                // directions.
                const bool near = std::abs(x - 50) <= 15 && std::abs(y - 50) <= 15;
                // Only pixels of the pure ink colour count, so blended edge pixels fall in neither
                // total. The test measures how much ink there is and where, not the letter's
                // outline.
                if (image.pixel(x, y) == ink) ++(near ? inside : outside);
            }
        EXPECT_GT(inside, 40);
        EXPECT_EQ(outside, 0);
    }
}

// The shapefile folder dialog: the field follows clicks in the tree, and Enter in the field
// is OK with the text typed there.
TEST(ShapefileFolderDialog, TheFieldFollowsTheTreeAndEnterIsOk) {
    App();
    const std::filesystem::path root = vesk::testing::MakeTempDir("vesk_folder_dialog");
    std::filesystem::create_directories(root / "Nets" / "Water");
    // The dialog works on this tree and leaves its answer in it, so the tree is declared first and
    // outlives the dialog.
    spatial::FolderTree tree({{u"Work", root}});
    tree.Load(root / "Nets");
    qt::FolderDialog dialog(tree);
    // The field holds the chosen folder with ShapeFile added as the last part; the test never
    // creates a folder of that name.
    EXPECT_EQ(dialog.Field().text().toStdU16String(), (root / "Nets" / "ShapeFile").u16string());
    tree.Tree().UserClick(tree.NodeOf(root / "Nets" / "Water"));
    EXPECT_EQ(dialog.Field().text().toStdU16String(),
              (root / "Nets" / "Water" / "ShapeFile").u16string());
    dialog.show();
    dialog.Field().setFocus();
    // Typing replaces selected text; without this the keys would be added to the path already in
    // the field.
    dialog.Field().selectAll();
    QTest::keyClicks(&dialog.Field(), QStringLiteral("/tmp/typed"));
    QTest::keyClick(&dialog.Field(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Typed text is taken as it stands, with no ShapeFile added.
    EXPECT_EQ(tree.folderText, u"/tmp/typed");
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace vesk::maphost
