/*
 * Runs the graphic type page in real Qt widgets, with mouse and key events in place of direct
 * calls, and checks that an edit reaches the session's files. The fixture copies the sample
 * session and fills its database; the test opens it, shows the valve, edits a cell, saves, and
 * does the same opening steps with a new workspace. Page and widgets share the host's control
 * manager, so they have to be released before the session under them is closed.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>

#include "designer/pages/page_factory.h"
#include "designer/panel/panel_widget.h"
#include "page_fixture.h"
#include "platform/forms/qt_grid.h"
#include "sql_script.h"

// Memory the desktop's system libraries keep until exit, outside the program's reach.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this function by its fixed name and reads one pattern per line.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace vesk::designer::pages::testing {
namespace {

using tree::Check;

// Qt allows one application object per process, so it is made on the first call and kept. It holds
// on to argc and argv, which are static for that reason.
QApplication& App() {
    static int argc = 1;
    static char name[] = "test_designer_pages_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The platform is chosen while the application is constructed, so the variable has to be
        // set before this line. Offscreen lets the test run without a display.
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The sample session in a folder of the test's own, the graphic type page in the panel's
// widgets: a line colour typed into its cell, the workspace saved and opened again.
class PageWidgetTest : public PageTest {
  protected:
    void SetUp() override {
        // No widget may be created before the application exists.
        App();
        const std::filesystem::path sample = vesk::testing::SourcePath("samples/session");
        vesk::testing::CopySampleSession(dir_);
        data::Options options;
        options.create = true;
        auto db = data::Connection::Open("sqlite:" + (dir_ / "plant.db").string(), options);
        ASSERT_GT(samples::RunSqlScript(*db, sample / "plant.sql"), 0);
    }
    // Also called in the middle of the test, before the session closes. The manager lets go of the
    // page first, then the widget and the page are freed, and the last events run while the
    // manager is still alive.
    void TearDown() override {
        m().SetInfo(nullptr);
        widget.reset();
        page.reset();
        QApplication::processEvents();
    }
    void OpenSession() {
        ASSERT_EQ(workspace_->Initialize(Path("plant.ini")), com::S_OK);
        workspace_->OpenSession(0, 0);
        cvo::VariantBool open = 0;
        workspace_->IsSessionOpen(&open);
        ASSERT_TRUE(open);
    }
    // The page of the valve in a shown panel, on the Effects tab.
    void ShowValve() {
        widget = std::make_unique<panel::qt::PanelWidget>(m());
        widget->resize(420, 400);
        widget->show();
        QApplication::processEvents();
        page = MakePage(u"InfoGraphicType", context);
        com::Ptr<cvo::ICvGraphicType> valve;
        Check(workspace_->GetGraphicType(u"Valve", valve.Put()));
        ASSERT_TRUE(valve);
        // Passing Effects as the tab left by an earlier page makes the page open on it.
        Show(*dynamic_cast<rows::RowPage*>(page.get()), {com::Ptr<com::IUnknown>(valve.Get()), {}},
             u"Effects");
        // Pending grid changes are applied and events handled, so pixel positions can be asked for
        // right afterwards.
        widget->GridView()->Flush();
        QApplication::processEvents();
    }
    void ClickValue(std::u16string_view caption) {
        forms::qt::GridWidget* grid = widget->GridView();
        const QRect cell = grid->CellPixels(Row(caption), 1);
        // The cell rectangle is in the grid's coordinates, but the click goes to its viewport.
        // With a viewport at (1,1), a centre of (101,21) becomes (100,20).
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->viewport()->mapFrom(grid, cell.center()));
        QApplication::processEvents();
    }
    QLineEdit* TextEditor() {
        return static_cast<QLineEdit*>(widget->EditorView(panel::Editor::TxtAscii));
    }

    // Reads the member at each call, so after the reopening the same context yields the new
    // workspace.
    PageContext context{host.application, [this] { return workspace_; }};
    std::unique_ptr<panel::ModelPage> page;
    std::unique_ptr<panel::qt::PanelWidget> widget;
};

TEST_F(PageWidgetTest, ALineColourTypedInTheGridIsThereAfterSavingAndOpeningAgain) {
    OpenSession();
    ShowValve();
    ASSERT_EQ(m().tabStrip.SelectedKey(), u"Effects");
    ClickValue(u"Line Color");
    ASSERT_TRUE(TextEditor()->isVisible());
    // Empties the editor by key presses from the end, one character a round; an editor that is
    // already empty skips the loop.
    while (!TextEditor()->text().isEmpty()) {
        TextEditor()->end(false);
        QTest::keyClick(TextEditor(), Qt::Key_Backspace);
    }
    QTest::keyClicks(TextEditor(), "1193046");
    QTest::keyClick(TextEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Cell(u"Line Color"), u"1193046");
    EXPECT_TRUE(host.application.Modified());

    Check(workspace_.As<cvo::ICvWorkspaceBuilder>()->SaveWorkspace(u"", u""));
    TearDown();
    workspace_->PutSaveMode(1);
    Check(workspace_->CloseSession());
    Check(workspace_->Terminate());
    // A new workspace object knows nothing of the edit, so the colour seen later must come from
    // the saved files. The builder pointer has to be renewed too, or it would still refer to the
    // old workspace.
    workspace_ = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
    builder_ = workspace_.As<cvo::ICvWorkspaceBuilder>();
    OpenSession();
    ShowValve();
    EXPECT_EQ(Cell(u"Line Color"), u"1193046");
    const QRect cell = widget->GridView()->CellPixels(Row(u"Line Color"), 1);
    EXPECT_TRUE(cell.isValid());
}

} // namespace
} // namespace vesk::designer::pages::testing
