#include "designer/panel/application.h"
#include "designer/panel/panel_widget.h"
#include "designer/tree/qt/model_tree_dialog.h"
#include "designer/tree/qt/qt_tree_window.h"
#include "designer/tree/window/panel_host.h"
#include "platform/forms/event_guard.h"
#include "platform/forms/help.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_grid.h"
#include "platform/forms/qt_tree.h"
#include "window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

// Memory the desktop's system libraries keep until exit, outside the program's reach.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace vesk::designer::tree::testing {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "test_designer_tree_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class QtWindowTest : public SessionTest {
  protected:
    QtWindowTest() : settings_(dir_ / "config"), host_(application_) { App(); }

    void Show() {
        Open();
        BuildFullModel();
        window_ = std::make_unique<TreeWindow>(workspace_, host_, flag_);
        host_.Attach(*window_);
        window_->Load();
        widget_ = std::make_unique<qt::TreeWindowWidget>(*window_, host_);
        widget_->popupMenu = [this](std::u16string_view menu, QPoint) {
            menus_.push_back(Utf8(menu));
        };
        widget_->show();
        QApplication::processEvents();
    }
    // Clicks a node with a button, after bringing it into view.
    void Click(int node, Qt::MouseButton button) {
        forms::qt::TreeWidget* tree = widget_->Tree();
        window_->Nodes().EnsureVisible(node);
        QTreeWidgetItem* item = tree->ItemOf(node);
        ASSERT_NE(item, nullptr);
        tree->scrollToItem(item);
        QApplication::processEvents();
        QTest::mouseClick(tree->viewport(), button, {}, tree->visualItemRect(item).center());
        QApplication::processEvents();
    }
    ~QtWindowTest() override {
        widget_.reset();
        window_.reset();
    }

    SettingsFolder settings_;
    panel::OpenApplication application_;
    PanelHost host_;
    Flag flag_;
    win::ScriptedUi ui_;
    std::unique_ptr<TreeWindow> window_;
    std::unique_ptr<qt::TreeWindowWidget> widget_;
    std::vector<std::string> menus_;
};

// A right click on each kind of node pops its menu; kinds without one pop nothing.
TEST_F(QtWindowTest, RightClickOnEachNodeKindPopsItsMenu) {
    Show();
    ModelTree& m = window_->MdlTree();
    const int station = m.GetGraphicTypeNode(u"Station");
    const int network = m.GetDocumentTypeNode(u"Network");
    const struct {
        int node;
        const char* menu;
    } cases[] = {
        {1, "mnuWorkspace"},
        {2, "mnuDataSources"},
        {3, "mnuDocumentTypes"},
        {network, "mnuDocumentType"},
        {m.GetAttributeNode(network, u"Title"), "mnuDocumentTypeAttribute"},
        {m.GetGraphicTypeNodeFromAssociation(u"Station", u"Network"), "mnuDocumentTypeAssociation"},
        {station, "mnuGraphicType"},
        {m.GetGraphicTypeNode(u"Main"), "mnuNotGroupGraphicType"},
        {m.GetAttributeNode(station, u"Name"), "mnuGraphicTypeAttribute"},
        {m.GetPropertyNode(station, u"Load"), "mnuGraphicTypeProperty"},
        {m.GetPropertyNode(m.GetGraphicTypeNode(u"Valve"), u"State - (Size)"),
         "mnuGraphicTypeAssociatedProperty"},
        {m.GetUserDataNode(station, u"Id - (Name)"), "mnuGraphicTypeAssociatedUserData"},
        {5, "mnuBehaviors"},
        {m.GetBehaviorNode(u"LeftClick-Station", 0), "mnuBehavior"},
        {9, "mnuFlagModels"},
        {m.GetFlagModelNode(u"Alarm"), "mnuFlagModel"},
        {m.GetPatternModelNode(u"Arrow"), "mnuPatternModel"},
        {6, ""}, // Environment: no menu
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.node, 0) << c.menu;
        menus_.clear();
        Click(c.node, Qt::RightButton);
        EXPECT_EQ(menus_,
                  c.menu[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.menu})
            << Utf8(window_->Nodes().Text(c.node));
        EXPECT_EQ(window_->CurrentNode(), c.node);
        EXPECT_EQ(window_->Nodes().Selected(), c.node);
    }
}

// A left click shows the node's page in the panel, with its header.
TEST_F(QtWindowTest, LeftClickShowsTheNodesPage) {
    Show();
    ModelTree& m = window_->MdlTree();
    const struct {
        int node;
        const char* title;
        const char16_t* page;
    } cases[] = {
        {m.GetGraphicTypeNode(u"Station"), "Station", u"InfoGraphicType"},
        {m.GetPropertyNode(m.GetGraphicTypeNode(u"Valve"), u"State - (Size)"), "State",
         u"InfoAssociatedProperty"},
        {m.GetBehaviorNode(u"OnLoadDocument", 1), "OnLoadDocument", u"InfoBehavior"},
        {1, "plant", u"InfoWorkspace"},
    };
    for (const auto& c : cases) {
        Click(c.node, Qt::LeftButton);
        EXPECT_EQ(window_->CurrentNode(), c.node);
        EXPECT_TRUE(widget_->Title()->isVisible());
        EXPECT_EQ(widget_->Title()->text().toStdString(), c.title);
        ASSERT_NE(host_.CtrlManager().Info(), nullptr);
        EXPECT_EQ(host_.CtrlManager().Info()->InfoName(), c.page);
        EXPECT_TRUE(widget_->Panel()->isVisible());
    }
    // A folder: no page, no header.
    Click(4, Qt::LeftButton);
    EXPECT_FALSE(widget_->Title()->isVisible());
    EXPECT_FALSE(widget_->Panel()->isVisible());
    EXPECT_EQ(window_->HelpContext(), 1256);
}

// F1 shows the topic of the focused control: the tree the window's, the panel's grid the number
// a page gave it, else the window's.
TEST_F(QtWindowTest, F1ShowsTheTopicOfTheFocusedControl) {
    Show();
    forms::RecordingHelp help;
    ModelTree& m = window_->MdlTree();
    Click(m.GetBehaviorNode(u"OnLoadDocument", 1), Qt::LeftButton);
    const int behaviourHelp = window_->HelpContext();
    QWidget* grid = widget_->Panel()->GridView();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F1);
    host_.CtrlManager().grid.SetHelpContext(1352); // as a page does for one of its tabs
    QTest::keyClick(grid, Qt::Key_F1);
    widget_->Tree()->setFocus();
    QTest::keyClick(widget_->Tree(), Qt::Key_F1);
    // Another node gives the panel the window's number again.
    Click(m.GetGraphicTypeNode(u"Station"), Qt::LeftButton);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F1);
    EXPECT_EQ(help.shown,
              (std::vector<int>{behaviourHelp, 1352, behaviourHelp, window_->HelpContext()}));
    EXPECT_NE(behaviourHelp, window_->HelpContext());
}

TEST_F(QtWindowTest, TheSplitterMovesTheBorderBetweenTreeAndPanel) {
    Show();
    widget_->resize(900, 600);
    QApplication::processEvents();
    const int before = widget_->Layout().tree.width;
    QFrame* strip = widget_->SplitterStrip();
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(2, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(-60, 10), strip->mapToGlobal(QPointF(-60, 10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(-60, 10));
    QApplication::processEvents();
    EXPECT_LT(widget_->Layout().tree.width, before);
    EXPECT_GE(widget_->Layout().tree.width, 100);
    EXPECT_EQ(widget_->Tree()->width(), forms::qt::Px(widget_.get(), widget_->Layout().tree.width));
}

} // namespace
} // namespace vesk::designer::tree::testing

namespace vesk::designer::tree::testing {
namespace {

// The sample session's tree with a valve's page shown. VESK_SCREENSHOT names a file to keep
// the picture in.
TEST_F(QtWindowTest, TheSampleSessionsTreeWithAPage) {
    vesk::testing::CopySampleSession(dir_);
    // Without its database the session still opens; the data source only has no connection.
    ui_.AnswerFile(std::nullopt);
    ASSERT_EQ(workspace_->Initialize(Path("plant.ini")), com::S_OK);
    workspace_->OpenSession(0, 0);
    window_ = std::make_unique<TreeWindow>(workspace_, host_, flag_);
    host_.Attach(*window_);
    window_->Load();
    widget_ = std::make_unique<qt::TreeWindowWidget>(*window_, host_);
    widget_->resize(820, 560);
    widget_->show();
    QApplication::processEvents();
    ModelTree& m = window_->MdlTree();
    for (int node : {m.GetGraphicTypeNode(u"Station"), m.GetGraphicTypeNode(u"Gate"),
                     m.GetBehaviorNode(u"LeftClick-Valve", 0), m.GetFlagModelNode(u"alarm")})
        window_->Nodes().EnsureVisible(node);
    window_->EditGraphicType(u"Valve");
    QApplication::processEvents();
    EXPECT_EQ(widget_->Title()->text().toStdString(), "Valve");
    EXPECT_TRUE(widget_->Panel()->isVisible());
    const QImage shot = widget_->grab().toImage();
    // Probes: the tree's items are drawn (dark text on the tree's left part), the panel is not
    // blank where the grid is.
    auto inked = [&](QRect r) {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 100) ++dark;
        return dark;
    };
    EXPECT_GT(inked(widget_->Tree()->geometry().adjusted(4, 4, -4, -4)), 50);
    EXPECT_GT(inked(widget_->Panel()->geometry().adjusted(4, 4, -4, -4)), 20);
    if (const char* keep = std::getenv("VESK_SCREENSHOT"); keep != nullptr && *keep != '\0')
        shot.save(keep);
}

} // namespace
} // namespace vesk::designer::tree::testing

namespace vesk::designer::tree::testing {
namespace {

// Edit Workspace shows the window modally until Close; the window stays loaded, and unloading
// it keeps its place for the next load.
TEST_F(QtWindowTest, TheDesignersWindowShowsModallyUntilCloseAndKeepsItsPlace) {
    Open();
    BuildFullModel();
    qt::ModelTreeDialog dialog([this] { return workspace_; }, application_, flag_);
    EXPECT_FALSE(dialog.Loaded());
    bool closed = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(dialog.Loaded());
        dialog.Widget()->resize(700, 500);
        dialog.Window().EditGraphicType(u"Station");
        dialog.Window().ClickClose();
        closed = true;
    });
    dialog.ShowModal();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialog.Loaded());
    EXPECT_FALSE(dialog.Widget()->isVisible());
    EXPECT_EQ(dialog.Window().CurrentNode(),
              dialog.Window().MdlTree().GetGraphicTypeNode(u"Station"));
    dialog.Unload();
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_GT(ReadPlacement().width, 5300);
    dialog.Show();
    EXPECT_TRUE(dialog.Widget()->isVisible());
    EXPECT_EQ(dialog.Window().CurrentNode(), 0) << "loaded afresh";
    dialog.Unload();
}

} // namespace
} // namespace vesk::designer::tree::testing

namespace vesk::designer::tree::testing {
namespace {

// A page that cannot show its object: its Init throws as a page over a vanished object does.
class FailingPage final : public panel::ModelPage {
  public:
    void Init(panel::IContainer&, const panel::PageArgs&) override {
        throw std::runtime_error("Behavior not found");
    }
    void Save() override {}
    void Display() override {}
    panel::Editor SetEdtControl(int) override { return panel::Editor::None; }
    panel::Editor GetEdtControl(int) override { return panel::Editor::None; }
    void clickOnExtBtn(int) override {}
    std::u16string InfoName() const override { return u"InfoBehavior"; }
    void InitTab(std::u16string_view) override {}
};

// An error thrown while the window answers a click or a key becomes a message naming what
// failed, and the window goes on answering.
TEST_F(QtWindowTest, AnErrorWhileAnsweringAnEventBecomesAMessage) {
    std::vector<std::string> messages;
    const forms::FailureNotice previous = forms::SetFailureNotice(
        [&messages](std::u16string_view message) { messages.push_back(Utf8(message)); });
    Show();
    host_.SetPage(Page::Behavior, std::make_unique<FailingPage>());
    ModelTree& m = window_->MdlTree();
    const int behaviour = m.GetBehaviorNode(u"LeftClick-Station", 0);
    ASSERT_NE(behaviour, 0);
    Click(behaviour, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The click on \"LeftClick-Station\" failed: Behavior not found");

    // A key that moves onto the same node fails the same way; the window still answers.
    Click(m.GetBehaviorNode(u"LeftClick-Station", 0), Qt::LeftButton);
    messages.clear();
    QTest::keyClick(widget_->Tree(), Qt::Key_Up);
    QTest::keyClick(widget_->Tree(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(messages.size(), 1u);
    if (!messages.empty()) {
        EXPECT_NE(messages[0].find("failed: Behavior not found"), std::string::npos);
    }

    Click(m.GetGraphicTypeNode(u"Station"), Qt::LeftButton);
    EXPECT_EQ(widget_->Title()->text().toStdString(), "Station");
    forms::SetFailureNotice(previous);
}

} // namespace
} // namespace vesk::designer::tree::testing
