// What a host does through automation alone: reopening a document from its archive, binding
// commands to events through behaviour objects, making command objects, interactor modes and
// saving the session.
#include "cvo/command.h"
#include "cvo/errors.h"
#include "cvo/types.h"
#include "object_layers_fixture.h"
#include "objects/documents/document_object.h"
#include "platform/text/utf.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

namespace fs = std::filesystem;

// The fixture's model without the stations' positions: the matrix layout places them.
std::string WithoutPositions() {
    std::string model = kModel;
    const std::string positions = " ATTRIBUTE\n {\n  CVGAttributeField#CVG_InitialXPosition#x\n"
                                  "  CVGAttributeField#CVG_InitialYPosition#y\n }\n";
    model.erase(model.find(positions), positions.size());
    return model;
}

// The fixture's model with behaviours of three meta types.
std::string WithBehaviours() {
    std::string model = kModel;
    model.insert(
        model.find("PARAMETER"),
        "BEHAVIOR\n{\n LeftClick\n cvMetaTypeGraphic\n Station\n CVGCommandFitAll\n}\n"
        "BEHAVIOR\n{\n OnLoadDocument\n cvMetaTypeDocument\n Network\n CVGCommandFitAll\n}\n"
        "BEHAVIOR\n{\n LeftClick\n cvMetaTypeView\n Network\n CVGCommandFitAll\n}\n");
    return model;
}

// What the model's "OnInitApplication" behaviour saw when it ran: whether the session stood, and
// whether the behaviours of the blocks before and after its own were bound.
struct InitRun {
    bool sessionOpen;
    bool earlierBound;
    bool laterBound;
    bool operator==(const InitRun&) const = default;
};
std::vector<InitRun>& InitRuns() {
    static std::vector<InitRun> runs;
    return runs;
}

class InitRecorder : public Command {
  public:
    void Execute() override {
        const EventTable& events = Session::GetInstance().Events();
        InitRuns().push_back(
            {Session::GetInstance().IsOpen(),
             events.FindBinding(u"LeftClick", kMetaTypeGraphic, u"Station") != nullptr,
             events.FindBinding(u"RightClick", kMetaTypeGraphic, u"Station") != nullptr});
    }
};

class HostAutomationTest : public ObjectLayersTest {
  protected:
    com::Ptr<cvo::ICvDocumentType> Network() {
        com::Ptr<cvo::ICvDocumentType> type;
        workspace_->GetDocumentType(u"Network", type.Put());
        return type;
    }
    std::pair<double, double> Position(std::u16string_view station) {
        double x = 0;
        double y = 0;
        EXPECT_EQ(workspace_->GetPosition(station, u"Station", &x, &y), com::S_OK);
        return {x, y};
    }
    // Saves the document into its archive, closes it and opens it again with restore.
    void SaveCloseAndReopen(cvo::VariantBool restore) {
        ASSERT_EQ(documentObject_->Save(), com::S_OK);
        ASSERT_EQ(documentObject_->Close(), com::S_OK);
        ASSERT_EQ(FindOpenDocument(u"Network", u"North"), nullptr);
        documentObject_ = nullptr;
        workspace_->OpenDocument(Network().Get(), u"North", restore, documentObject_.Put());
        ASSERT_NE(FindOpenDocument(u"Network", u"North"), nullptr);
    }
    com::Ptr<cvo::ICvCommand> NewCommand(std::u16string_view name, std::u16string_view parameter) {
        com::Ptr<cvo::ICvCommand> command;
        EXPECT_EQ(workspace_->CreateCommand(command.Put()), com::S_OK);
        if (!command) return nullptr;
        EXPECT_EQ(command->PutParameter(parameter), com::S_OK);
        EXPECT_EQ(command->PutName(name), com::S_OK);
        return command;
    }
    static std::string TextOf(cvo::ICvBehavior& behavior) {
        cvo::ICvCommand* raw = nullptr;
        const com::HResult hr = behavior.GetCommand(&raw);
        if (com::Failed(hr)) return "error " + std::to_string(hr - cvo::MessageResult(0));
        if (raw == nullptr) return "none";
        const auto command = com::Ptr<cvo::ICvCommand>::Adopt(raw);
        std::u16string name, parameter;
        command->GetName(&name);
        command->GetParameter(&parameter);
        return text::ToUtf8(name) + "#" + text::ToUtf8(parameter);
    }
};

// A node moved and saved keeps its place when the document opens again from its archive,
// whether the data or the matrix layout placed it first.
TEST_F(HostAutomationTest, AMovedNodeKeepsItsSavedPositionAfterReopening) {
    for (const std::string& model : {std::string(kModel), WithoutPositions()}) {
        SCOPED_TRACE(model == kModel ? "placed by data" : "placed by layout");
        OpenNorth(model);
        const auto node =
            Got<cvo::ICvNode>([&](cvo::ICvNode** out) { documentObject_->GetNode(u"S2", out); });
        ASSERT_TRUE(node);
        ASSERT_EQ(node->Move(2000.0, 1500.0, 2059, 2085), com::S_OK);
        const auto other = Position(u"S1");
        SaveCloseAndReopen(-1);
        EXPECT_EQ(Position(u"S2"), std::pair(2000.0, 1500.0));
        // The archive keeps positions to a millionth.
        EXPECT_NEAR(Position(u"S1").first, other.first, 1e-5);
        EXPECT_NEAR(Position(u"S1").second, other.second, 1e-5);
        // Opened without restore, the document comes from its data alone.
        ASSERT_EQ(documentObject_->Close(), com::S_OK);
        documentObject_ = nullptr;
        workspace_->OpenDocument(Network().Get(), u"North", 0, documentObject_.Put());
        EXPECT_NE(Position(u"S2"), std::pair(2000.0, 1500.0));
        workspace_->CloseSession();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

// Only restore -1 draws the net in the document's view: a host that opens with 0 or 1 fills
// the document and draws it once itself.
TEST_F(HostAutomationTest, OpenDocumentDrawsItsViewOnlyForMinusOne) {
    WriteSession();
    workspace_->Initialize(Name("net.ini"));
    workspace_->OpenSession(0, 0);
    for (const cvo::VariantBool restore : {0, 1, -1}) {
        SCOPED_TRACE(restore);
        documentObject_ = nullptr;
        ASSERT_EQ(
            workspace_->OpenDocument(Network().Get(), u"North", restore, documentObject_.Put()),
            com::S_OK);
        documents::Document* document = FindOpenDocument(u"Network", u"North");
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(ViewsOfDocument(*document).size(), 1u);
        FSetCurrentNet(document->Net());
        void* station = FGetObjectByName(F_NODE_TYPE, u"S1");
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(FIsDisplayed(document->FirstSpace(), station) != 0, restore == -1);
        ASSERT_EQ(documentObject_->Redraw(1), com::S_OK);
        EXPECT_NE(FIsDisplayed(document->FirstSpace(), station), 0);
        ASSERT_EQ(documentObject_->Close(), com::S_OK);
    }
}

// A document whose data cannot all be read does not open, whichever way the host opens it:
// the failure carries the data source's message and nothing of the document is left.
TEST_F(HostAutomationTest, AnOpenThatCannotReadItsDataFailsWithTheDataSourcesMessage) {
    WriteSession();
    {
        data::Options options;
        auto db = data::Connection::Open("sqlite:" + (dir_ / "net.db").string(), options);
        db->Execute("ALTER TABLE pipes RENAME TO gone");
    }
    workspace_->Initialize(Name("net.ini"));
    workspace_->OpenSession(0, 0);
    sink_->Clear();
    com::Ptr<cvo::ICvDocument> document;
    const testing::Failure opened =
        testing::Check(workspace_->OpenDocument(Network().Get(), u"North", -1, document.Put()));
    EXPECT_EQ(opened.hr, cvo::MessageResult(1303));
    EXPECT_EQ(opened.description, "Fail to load document : Fail to display graphic objects of "
                                  "type Pipe : no such table: pipes");
    EXPECT_EQ(FindOpenDocument(u"Network", u"North"), nullptr);
    EXPECT_EQ(ViewWindowCount(), 0);
    EXPECT_FALSE(Saw("OnOpenDocument"));
    EXPECT_FALSE(Saw("OnOpenView"));

    const com::Ptr<cvo::ICvDocument> object = cvo::NewDocumentObject(u"Network", u"North");
    const testing::Failure again = testing::Check(object->Open());
    EXPECT_EQ(again.hr, cvo::MessageResult(1303));
    EXPECT_EQ(again.description, opened.description);
    EXPECT_EQ(FindOpenDocument(u"Network", u"North"), nullptr);
}

// A save that wrote nothing tells the host so: no session, or a folder that does not exist.
TEST_F(HostAutomationTest, ASaveThatWroteNothingIsNoSuccess) {
    EXPECT_EQ(workspace_->SaveWorkspace(u"", u"net"), cvo::MessageResult(1237));
    OpenNorth();
    const std::u16string missing = text::FromUtf8((dir_ / "missing").string());
    EXPECT_TRUE(com::Failed(workspace_->SaveWorkspace(missing, u"net")));
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    EXPECT_EQ(workspace_->SaveWorkspace(u"", u""), com::S_OK);
    EXPECT_TRUE(fs::exists(dir_ / "net.ini.bak"));
}

// The workspace makes command objects that need no session and know their workspace.
TEST_F(HostAutomationTest, CreateCommandHandsOutACommandObject) {
    com::Ptr<cvo::ICvCommand> command;
    ASSERT_EQ(workspace_->CreateCommand(command.Put()), com::S_OK);
    ASSERT_TRUE(command);
    std::u16string name = u"x";
    EXPECT_EQ(command->GetName(&name), com::S_OK);
    EXPECT_EQ(name, u"");
    com::IUnknown* owner = nullptr;
    ASSERT_EQ(command->GetWorkspace(&owner), com::S_OK);
    ASSERT_NE(owner, nullptr);
    const auto held = com::Ptr<com::IUnknown>::Adopt(owner);
    EXPECT_TRUE(held.As<cvo::ICvWorkspace>());
    EXPECT_EQ(command->Execute(), cvo::MessageResult(1242));
}

// Behaviours of the model and those a host creates read and take commands through command
// objects, and move to other keys.
TEST_F(HostAutomationTest, BehaviourObjectsExchangeCommandObjects) {
    OpenNorth(WithBehaviours());
    com::Ptr<cvo::ICvBehaviors> listed;
    ASSERT_EQ(workspace_->GetBehaviors(listed.Put()), com::S_OK);
    std::vector<std::string> texts;
    std::int32_t count = 0;
    listed->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        cvo::ICvBehavior* raw = nullptr;
        listed->GetItem(i, &raw);
        const auto behavior = com::Ptr<cvo::ICvBehavior>::Adopt(raw);
        texts.push_back(TextOf(*behavior));
    }
    EXPECT_EQ(texts, std::vector<std::string>(3, "CVGCommandFitAll#"));

    // A host's own binding: no command first, then the ones it made.
    com::Ptr<cvo::ICvBehavior> made;
    ASSERT_EQ(workspace_->CreateBehavior(u"DoubleClick", 0, u"Pipe", made.Put()), com::S_OK);
    ASSERT_TRUE(made);
    EXPECT_EQ(TextOf(*made), "none");
    ASSERT_EQ(made->PutCommand(NewCommand(u"CVGCommandFitAll", u"").Get()), com::S_OK);
    EXPECT_EQ(TextOf(*made), "CVGCommandFitAll#");
    ASSERT_EQ(made->PutEventName(u"RightClick"), com::S_OK);
    EXPECT_EQ(TextOf(*made), "CVGCommandFitAll#");
    ASSERT_EQ(made->PutCommand(NewCommand(u"ClickRecorder", u"").Get()), com::S_OK);
    ASSERT_EQ(made->Set(u"LeftClick", 0, u"Pipe"), com::S_OK);
    // The binding runs for its event.
    Clicks().clear();
    Click(200, 150);
    EXPECT_EQ(Clicks(), (std::vector<std::u16string>{u"LeftClick 0/Pipe/P1"}));
    // The model keeps it for the next save; none clears it.
    ASSERT_EQ(made->PutCommand(nullptr), com::S_OK);
    EXPECT_EQ(TextOf(*made), "error 1233");
}

// The model's "OnInitApplication" runs while the model is read, after the blocks before it and
// before those after it: also when a later line then fails the open.
TEST_F(HostAutomationTest, OnInitApplicationRunsAsItsBlockIsRead) {
    const std::string behaviours =
        "BEHAVIOR\n{\n LeftClick\n cvMetaTypeGraphic\n Station\n CVGCommandFitAll\n}\n"
        "BEHAVIOR\n{\n OnInitApplication\n NULL\n NULL\n InitRecorder\n}\n"
        "BEHAVIOR\n{\n RightClick\n cvMetaTypeGraphic\n Station\n CVGCommandFitAll\n}\n";
    const struct {
        const char* label;
        std::string after; // put after the behaviours
        std::string end;   // put after "END"
        bool opens;
    } cases[] = {
        {"a sound model", "", "", true},
        {"an association of no type", "ASSOCIATION\n{\n Network\n Valve\n}\n", "", false},
        {"a behaviour of no command", "BEHAVIOR\n{\n OnSelect\n NULL\n NULL\n Nothing\n}\n", "",
         false},
        {"a line after END", "", "STRAY\n", false},
    };
    WriteSession();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string model = kModel;
        model.insert(model.find("PARAMETER"), behaviours + c.after);
        WriteSessionFiles(model + c.end);
        InitRuns().clear();
        workspace_->Initialize(Name("net.ini"));
        // The classes are registered anew when an open fails.
        RegisterCommandClass<InitRecorder>(Session::GetInstance().Classes(), u"InitRecorder");
        sink_->Clear();
        workspace_->OpenSession(0, 0);
        EXPECT_EQ(Session::GetInstance().IsOpen(), c.opens);
        // The host hears of the fault through its trace events.
        EXPECT_EQ(Traced(u"File Error - line"), !c.opens);
        EXPECT_EQ(InitRuns(), (std::vector<InitRun>{{false, true, false}}));
        if (c.opens) ASSERT_EQ(workspace_->CloseSession(), com::S_OK);
    }
}

// Every host mode reads back as set, drag and drop included.
TEST_F(HostAutomationTest, InteractorModesReadBackAsSet) {
    OpenNorth();
    for (std::int32_t mode : {0, 1, 2, 3, 4, 6, 7, 8, 9}) {
        ASSERT_EQ(workspace_->SetInteractorMode(mode, nullptr, 0), com::S_OK) << mode;
        std::int32_t read = -1;
        ASSERT_EQ(workspace_->GetInteractorMode(&read), com::S_OK);
        EXPECT_EQ(read, mode);
    }
}

// A session closed and opened again on the same workspace is the same session: the view
// state saved before brings the document back, from the session's file or one named.
TEST_F(HostAutomationTest, RestoreSessionAfterReopeningTheSession) {
    OpenNorth();
    const std::u16string named = text::FromUtf8((dir_ / "views.ses").string());
    for (const std::u16string& file : {std::u16string(), named}) {
        SCOPED_TRACE(text::ToUtf8(file));
        ASSERT_EQ(workspace_->SaveSession(file), com::S_OK);
        documentObject_ = nullptr;
        ASSERT_EQ(workspace_->CloseSession(), com::S_OK);
        ASSERT_EQ(FindOpenDocument(u"Network", u"North"), nullptr);
        workspace_->OpenSession(0, 0);
        ASSERT_TRUE(Session::GetInstance().IsOpen());
        std::u16string name;
        workspace_->GetSessionFileName(&name);
        EXPECT_EQ(name, Name("net.ini"));
        ASSERT_EQ(workspace_->RestoreSession(file), com::S_OK);
        EXPECT_NE(FindOpenDocument(u"Network", u"North"), nullptr);
    }
}

} // namespace
} // namespace vesk::objectmodel
