// What the workspace reaches through the joined layers: the documents a type
// offers, a link's points, the numbered commands, help, the host's main window,
// the views' popup menus and the store-object command.
#include "cvo/command.h"
#include "cvo/host_site.h"
#include "object_layers_fixture.h"
#include "platform/data/recordset.h"
#include "platform/forms/dialogs.h"
#include "platform/win/scripted_ui.h"
#include "platform/win/styles.h"
#include "platform/win/window_class.h"
#include "session/trace.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::u16string>;

// The fixture's model with regions read from data, and valves read from a table that can take
// rows (the stations' and pipes' queries cannot).
std::string WithRegionsAndValves() {
    std::string model = kModel;
    const std::string association = "ASSOCIATION\n{\n Network\n Station\n}\n";
    model.insert(model.find(association),
                 "DOCUMENT_TYPE\n{\n Region\n CVGDocument\n NULL\n"
                 " Net::SELECT name FROM regions\n name\n}\n"
                 "GRAPHIC_TYPE\n{\n Valve\n CVGNode\n NULL\n Net::valves\n id\n"
                 " ATTRIBUTE\n {\n  CVGAttributeField#CVG_InitialXPosition#x\n"
                 "  CVGAttributeField#CVG_InitialYPosition#y\n }\n}\n"
                 "ASSOCIATION\n{\n Region\n Station\n}\n"
                 "ASSOCIATION\n{\n Network\n Valve\n}\n");
    return model;
}

class WorkspaceWiringTest : public ObjectLayersTest {
  protected:
    void OpenWithRegionsAndValves() {
        WriteSession(WithRegionsAndValves());
        Execute("CREATE TABLE regions (name TEXT)");
        Execute("INSERT INTO regions VALUES ('12'), ('12'), ('13'), ('north'), ('NORTH')");
        Execute("CREATE TABLE valves (id TEXT, x REAL, y REAL)");
        Execute("INSERT INTO valves VALUES ('V1', 200, 300)");
        OpenWrittenNorth();
    }
    void Execute(const std::string& sql) {
        data::Connection::Open("sqlite:" + (dir_ / "net.db").string(), {})->Execute(sql);
    }
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        auto db = data::Connection::Open("sqlite:" + (dir_ / "net.db").string(), {});
        data::Recordset rows = data::Recordset::ForQuery(*db, sql);
        rows.Open();
        for (; !rows.IsEOF(); rows.MoveNext())
            values.push_back(rows.GetFieldText("id"));
        return values;
    }
    // Runs the command class by name as a host's menu does.
    static com::HResult RunNamed(std::u16string_view className) {
        void* made = nullptr;
        if (com::Failed(com::CreateInstance(u"CVO.CvCommand", cvo::ICvCommand::kIid, &made)))
            return com::E_FAIL;
        const auto command = com::Ptr<cvo::ICvCommand>::Adopt(static_cast<cvo::ICvCommand*>(made));
        command->PutName(className);
        return command->Execute();
    }
    // The lists the document selection dialog offers, type by type, then Cancel.
    std::vector<Names> OfferedDocuments(forms::ScriptedDialogs& dialogs) {
        std::vector<Names> offered;
        dialogs.documentSelection = [&](forms::DocumentSelection& dialog) {
            offered.push_back(dialog.Types().items);
            for (int i = 0; i < static_cast<int>(dialog.Types().items.size()); ++i) {
                dialog.SelectType(i);
                offered.push_back(dialog.Documents().items);
            }
            return false;
        };
        RunNamed(u"CVGCommandOpenFormDocument");
        return offered;
    }
};

TEST_F(WorkspaceWiringTest, TheOpenDialogOffersArchivesOrRowsOfEachType) {
    OpenWithRegionsAndValves();
    for (const char* archive : {"Network_A.RES", "Network_Network.RES", "Network_B.res"})
        WriteBytes((std::string("graphic/") + archive).c_str(), "");
    forms::ScriptedDialogs dialogs;
    const std::vector<Names> offered = OfferedDocuments(dialogs);
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0], (Names{u"Region", u"Network"}));
    // Row keys, each once whatever its letter case.
    EXPECT_EQ(offered[1], (Names{u"12", u"13", u"north"}));
    // Archives in the model's graphic folder, the type's own name once and last.
    EXPECT_EQ(offered[2], (Names{u"A", u"B", u"Network"}));
}

TEST_F(WorkspaceWiringTest, ATypeWhoseDataCannotBeReadOffersNothing) {
    OpenWithRegionsAndValves();
    Execute("DROP TABLE regions");
    forms::ScriptedDialogs dialogs;
    const std::vector<Names> offered = OfferedDocuments(dialogs);
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_TRUE(offered[1].empty());
}

// There is no help viewer: asking for help says so to the user and to hosts, and opens nothing.
TEST_F(WorkspaceWiringTest, HelpFromADialogSaysItCannotBeShown) {
    OpenNorth();
    workspace_->PutHelpFile(u"/opt/help/vesk.chm");
    win::ScriptedUi ui;
    forms::ScriptedDialogs dialogs;
    dialogs.documentSelection = [](forms::DocumentSelection& dialog) {
        dialog.RequestHelp();
        return false;
    };
    sink_->Clear();
    RunNamed(u"CVGCommandOpenFormDocument");
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].text, u"Help cannot be shown here: /opt/help/vesk.chm, topic 220.");
    EXPECT_TRUE(Saw("OnTrace"));
}

TEST_F(WorkspaceWiringTest, ALinksPointsAreReadWithOrWithoutItsEnds) {
    OpenNorth();
    std::u16string points;
    EXPECT_EQ(workspace_->GetListPoints(u"P1", u"Pipe", 0, &points), com::S_OK);
    EXPECT_EQ(points, u"0");
    EXPECT_EQ(workspace_->GetListPoints(u"P1", u"Pipe", -1, &points), com::S_OK);
    EXPECT_EQ(points, u"2;100.000000;100.000000;300.000000;200.000000");
    // A node is no link.
    EXPECT_EQ(workspace_->GetListPoints(u"S1", u"Station", -1, &points), cvo::MessageResult(1265));
}

TEST_F(WorkspaceWiringTest, NumberedCommandsRunThroughTheCommandClasses) {
    constexpr std::int16_t kZoomInMode = 130;
    constexpr std::int16_t kPanMode = 150;
    OpenNorth();
    std::int16_t state = 0;
    EXPECT_EQ(workspace_->IsEnable(kPanMode, &state), com::S_OK);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(workspace_->Execute(kPanMode), com::S_OK);
    workspace_->IsChecked(kPanMode, &state);
    EXPECT_EQ(state, 1);
    workspace_->IsChecked(kZoomInMode, &state);
    EXPECT_EQ(state, 0);
    workspace_->Execute(kZoomInMode);
    workspace_->IsChecked(kPanMode, &state);
    EXPECT_EQ(state, 0);
}

std::array<double, 4> TileArea(cvo::ICvWorkspace& workspace) {
    com::Ptr<cvo::ICvPoint> upperLeft;
    com::Ptr<cvo::ICvPoint> lowerRight;
    std::array<double, 4> area{};
    if (com::Failed(workspace.GetTileArea(upperLeft.Put(), lowerRight.Put()))) return area;
    upperLeft->GetX(&area[0]);
    upperLeft->GetY(&area[1]);
    lowerRight->GetX(&area[2]);
    lowerRight->GetY(&area[3]);
    return area;
}

win::Hwnd HostWindow(win::Hwnd parent, int width, int height) {
    win::WndClass cls;
    cls.proc = &win::DefWindowProc;
    cls.name = u"TestMainWindow";
    win::RegisterClass(cls);
    return win::CreateWindowEx(0, u"TestMainWindow", u"host",
                               parent != 0 ? win::WS_CHILD : win::WS_OVERLAPPEDWINDOW, 0, 0, width,
                               height, parent);
}

// Views tiled over the screen keep clear of the host's main window, found from any window of it.
TEST_F(WorkspaceWiringTest, TheHostsMainWindowShapesTheDefaultTileArea) {
    OpenNorth();
    const auto site = com::Ptr<cvo::ICvWorkspace>(workspace_).As<cvo::ICvHostSite>();
    ASSERT_TRUE(site);
    const win::Hwnd main = HostWindow(0, 1900, 1060);
    const win::Hwnd panel = HostWindow(main, 300, 200);
    EXPECT_EQ(site->SetHostWindow(panel), com::S_OK);
    win::Hwnd found = 0;
    site->GetMainWindow(&found);
    EXPECT_EQ(found, main);
    EXPECT_EQ(TileArea(*workspace_), (std::array<double, 4>{960, 0, 1920, 1052}));
    // A main window that is gone counts as none.
    win::DestroyWindow(main);
    EXPECT_EQ(TileArea(*workspace_), (std::array<double, 4>{0, 0, 1920, 1052}));
}

// A right click shows the bound menu where it happened; the item picked runs for the pipe clicked.
TEST_F(WorkspaceWiringTest, APopupMenuShowsAtTheClickAndRunsThePickedItem) {
    OpenNorth();
    Session::GetInstance().Events().BindCommandByName(
        u"RightClick", kMetaTypeGraphic, u"Pipe", u"CVGCommandPopupMenu",
        u"Fit#CVGCommandFitAll&&Record#ClickRecorder", 0);
    win::ScriptedUi ui;
    ui.AnswerPopupMenu(50001);
    Click(200, 150, F_HOST_BUTTON_RIGHT);
    ASSERT_EQ(ui.Menus().size(), 1u);
    const win::PopupMenuRequest& menu = ui.Menus()[0];
    EXPECT_EQ(menu.owner, workspace_->HiddenWindow());
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[0].label, u"Fit");
    EXPECT_EQ(menu.items[1].id, 50001);
    int px = 0;
    int py = 0;
    FConvertPointToPixel(document_->FirstSpace(), 200, 150, &px, &py);
    win::Point at{px, py};
    win::ClientToScreen(window_->GetHwnd(), &at);
    EXPECT_EQ(menu.screen, at);
    EXPECT_EQ(Clicks(), Names{u"RightClick 0/Pipe/P1"});
}

// The store command puts the selected object's row back into its table; a query's rows
// cannot be added to, and the command only says so.
TEST_F(WorkspaceWiringTest, StoringAnObjectWritesItsRowWhenItIsMissing) {
    OpenWithRegionsAndValves();
    const auto node =
        Got<cvo::ICvNode>([&](cvo::ICvNode** out) { documentObject_->GetNode(u"V1", out); });
    ASSERT_TRUE(node);
    Execute("DELETE FROM valves");
    ASSERT_EQ(node.As<cvo::ICvGraphic>()->Select(0), com::S_OK);
    EXPECT_EQ(RunNamed(u"CVGCommandStoreObject"), com::S_OK);
    EXPECT_EQ(Column("SELECT id FROM valves"), std::vector<std::string>{"V1"});
    // Stored again: the row is there already.
    EXPECT_EQ(RunNamed(u"CVGCommandStoreObject"), com::S_OK);
    EXPECT_EQ(Column("SELECT id FROM valves"), std::vector<std::string>{"V1"});

    Execute("DELETE FROM stations WHERE id = 'S2'");
    const auto station =
        Got<cvo::ICvNode>([&](cvo::ICvNode** out) { documentObject_->GetNode(u"S2", out); });
    ASSERT_TRUE(station);
    FUnselectAll(nullptr);
    station.As<cvo::ICvGraphic>()->Select(0);
    sink_->Clear();
    EXPECT_EQ(RunNamed(u"CVGCommandStoreObject"), com::S_OK);
    EXPECT_TRUE(Saw("OnTrace"));
    EXPECT_EQ(Column("SELECT id FROM stations WHERE id = 'S2'"), std::vector<std::string>{});
}

} // namespace
} // namespace vesk::objectmodel
