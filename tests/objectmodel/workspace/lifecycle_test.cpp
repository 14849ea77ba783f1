/*
 * Follows a workspace from creation to Terminate: its defaults, which workspace is current, the
 * hidden window, opening and closing a session, and the questions asked before saving. Results are
 * read from the recording sink, the scripted dialogs and the Session singleton. Initialize has to
 * come before OpenSession, and layers changed by a test have to be installed before the call that
 * should use them. The session and the current workspace are shared by the whole process, so one
 * test's leftovers would reach the next without the fixture's clean-up.
 */
#include "cvo/library.h"
#include "platform/win/headless_host.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/scripted_ui.h"
#include "platform/win/window.h"
#include "workspace_fixture.h"

namespace vesk::objectmodel::testing {
namespace {

using Utf8Names = std::vector<std::string>;

TEST_F(WorkspaceTest, AFreshWorkspaceHasItsDefaults) {
    std::int32_t mode = 0;
    workspace_->GetSaveMode(&mode);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(workspace_->TraceLevel(), 2);
    std::u16string help;
    workspace_->GetHelpFile(&help);
    EXPECT_EQ(help, cvo::ModuleFolder() + u"CVOUser22.chm");
    cvo::VariantBool open = -1;
    workspace_->IsSessionOpen(&open);
    EXPECT_EQ(open, 0);
}

TEST_F(WorkspaceTest, TheHelpFileTakesTheModuleFolderOnlyWithoutAPath) {
    const struct {
        // A bare name gets the module folder put in front. A slash or a backslash already makes it
        // a path, so the other two names are stored as given.
        std::u16string given, stored;
    } cases[] = {
        {u"own.chm", cvo::ModuleFolder() + u"own.chm"},
        {u"/usr/share/help/own.chm", u"/usr/share/help/own.chm"},
        {u"help\\own.chm", u"help\\own.chm"},
    };
    for (const auto& c : cases) {
        workspace_->PutHelpFile(c.given);
        std::u16string help;
        workspace_->GetHelpFile(&help);
        EXPECT_EQ(help, c.stored) << Utf8(c.given);
    }
}

// The first workspace made is current until another is initialised;
// Terminate of either leaves none current.
TEST_F(WorkspaceTest, TheCurrentWorkspaceFollowsInitializeAndTerminate) {
    EXPECT_EQ(CvWorkspace::Current(), workspace_.Get());
    auto second = com::Make<CvWorkspace>();
    EXPECT_EQ(CvWorkspace::Current(), workspace_.Get());
    second->Initialize(u"b");
    EXPECT_EQ(CvWorkspace::Current(), second.Get());
    workspace_->Initialize(u"a");
    EXPECT_EQ(CvWorkspace::Current(), workspace_.Get());
    // The current workspace at this point is workspace_, yet Terminate of the other one still
    // clears it.
    second->Terminate();
    EXPECT_EQ(CvWorkspace::Current(), nullptr);
    // With none current, events have no receiver and nothing fails.
    workspace_->SetStatus(u"nobody current");
    second = nullptr;
    EXPECT_EQ(CvWorkspace::Current(), nullptr);
}

TEST_F(WorkspaceTest, InitializeMakesTheHiddenWindowOnce) {
    workspace_->Initialize(u"a");
    const win::Hwnd first = workspace_->HiddenWindow();
    EXPECT_NE(first, 0u);
    workspace_->Initialize(u"b");
    // The second Initialize keeps the window, so the handle stays the same until Terminate resets
    // it to 0.
    EXPECT_EQ(workspace_->HiddenWindow(), first);
    // ArgsOf returns the first match, so this is the trace of session a although b was initialised
    // after it.
    EXPECT_EQ(sink_->ArgsOf("OnTrace"),
              (std::vector<std::string>{"2", "Init of CvWorkspace, session name : a"}));
    workspace_->Terminate();
    EXPECT_EQ(workspace_->HiddenWindow(), 0u);
    workspace_->Initialize(u"c");
    EXPECT_NE(workspace_->HiddenWindow(), 0u);
}

// A host that starts its window layer afresh takes every window class with it.
TEST_F(WorkspaceTest, TheHiddenWindowIsMadeAgainAfterTheWindowLayerStartsAfresh) {
    workspace_->Initialize(u"a");
    workspace_->Terminate();
    // Building the host here, between Terminate and Initialize, drops the window class the first
    // Initialize registered, so the second has to register it again.
    win::HeadlessHost host;
    workspace_->Initialize(u"b");
    EXPECT_NE(workspace_->HiddenWindow(), 0u);
}

TEST_F(WorkspaceTest, OpeningAndClosingASessionRaiseTheirEventsInOrder) {
    workspace_->Initialize(WriteSession());
    sink_->Clear();
    workspace_->OpenSession(0, 0);
    cvo::VariantBool open = 0;
    workspace_->IsSessionOpen(&open);
    EXPECT_EQ(open, -1);
    EXPECT_EQ(sink_->Events(), (Utf8Names{"BeforeInitSession", "OnInitSession", "OnOpenSession",
                                          "OnRefreshToolbar"}));
    // All also holds the traces and status texts that Events leaves out, so index 1 is the trace
    // following the first event. The assertion stops the test before an index could run past the
    // end.
    ASSERT_GT(sink_->All().size(), 2u);
    EXPECT_EQ(sink_->All()[1].event, "OnTrace");
    EXPECT_EQ(sink_->All()[1].args[1], "Open session file : " + Utf8(Path("plant.ini")));
    EXPECT_EQ(sink_->ArgsOf("OnStatusChange"),
              (std::vector<std::string>{"Opening schematic session..."}));

    // A second open does nothing.
    sink_->Clear();
    workspace_->OpenSession(0, 0);
    EXPECT_EQ(sink_->Names(), Utf8Names{});

    workspace_->PutSaveMode(1);
    workspace_->CloseSession();
    EXPECT_EQ(sink_->Events(), (Utf8Names{"OnCloseSession"}));
    EXPECT_EQ(sink_->ArgsOf("OnStatusChange"),
              (std::vector<std::string>{"Closing schematic session..."}));
    EXPECT_FALSE(Session::GetInstance().IsOpen());
    EXPECT_FALSE(EngineIsOpen());
}

TEST_F(WorkspaceTest, ANameWithoutExtensionOpensTheIniFile) {
    WriteSession();
    // name serves twice: it goes in without extension and is then overwritten with the file name
    // the session really opened.
    std::u16string name = Path("plant");
    workspace_->Initialize(name);
    workspace_->OpenSession(0, 0);
    EXPECT_TRUE(Session::GetInstance().IsOpen());
    workspace_->GetSessionFileName(&name);
    EXPECT_EQ(name, Path("plant.ini"));
}

TEST_F(WorkspaceTest, ASessionThatDoesNotOpenLeavesNothingOpen) {
    workspace_->Initialize(Path("absent.ini"));
    // Views are asked back with -1, but the open fails; OnOpenSession is missing from the list
    // while OnRefreshToolbar still comes.
    workspace_->OpenSession(-1, 0);
    EXPECT_FALSE(Session::GetInstance().IsOpen());
    EXPECT_EQ(sink_->Events(),
              (Utf8Names{"BeforeInitSession", "OnInitSession", "OnRefreshToolbar"}));
    // The session's error traces reach the host at level 0.
    bool errorTraced = false;
    for (const Seen& s : sink_->All())
        errorTraced = errorTraced || (s.event == "OnTrace" && s.args[0] == "0");
    EXPECT_TRUE(errorTraced);
}

TEST_F(WorkspaceTest, TheFileDialogAsksForAMissingSessionFile) {
    win::ScriptedUi ui;
    workspace_->Initialize(u"");
    // An empty answer stands for Cancel in the dialog, which the second argument -1 of OpenSession
    // allows to appear.
    ui.AnswerFile(std::nullopt);
    workspace_->OpenSession(0, -1);
    // Cancel ends the open at once.
    EXPECT_EQ(sink_->Events(), (Utf8Names{"BeforeInitSession"}));
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].kind, win::UiKind::OpenFile);
    EXPECT_EQ(ui.Calls()[0].caption, u"Session Files (*.ini)|*.ini|All Files (*.*)|*.*||");

    sink_->Clear();
    ui.AnswerFile(win::FileDialogResult{WriteSession(), 1});
    workspace_->OpenSession(0, -1);
    EXPECT_TRUE(Session::GetInstance().IsOpen());
    // A usable name asks nothing.
    workspace_->CloseSession();
    ui.ClearCalls();
    workspace_->Initialize(Path("plant.ini"));
    workspace_->OpenSession(0, -1);
    EXPECT_TRUE(ui.Calls().empty());
}

TEST_F(WorkspaceTest, OpenSessionNeedsAnInitialisedCurrentWorkspace) {
    WriteSession();
    workspace_->OpenSession(0, 0);
    EXPECT_EQ(sink_->Names(), Utf8Names{});
    auto other = com::Make<CvWorkspace>();
    // Another workspace being initialised and current does not help workspace_, which is neither.
    other->Initialize(Path("plant.ini"));
    workspace_->OpenSession(0, 0);
    EXPECT_FALSE(Session::GetInstance().IsOpen());
}

TEST_F(WorkspaceTest, RestoreAsksTheViewsBackAfterTheSessionOpened) {
    std::vector<std::u16string> restored;
    layers_.restoreViews = [&](Text file) { restored.emplace_back(file); };
    Install();
    workspace_->Initialize(WriteSession());
    workspace_->OpenSession(-1, 0);
    // OpenSession passes an empty name to the layer, whereas RestoreSession turns an empty name
    // into plant.ses and hands a given name through unchanged.
    EXPECT_EQ(restored, (std::vector<std::u16string>{u""}));
    // Saving and restoring by hand name the ".ses" file beside the session.
    workspace_->RestoreSession(u"");
    workspace_->RestoreSession(u"other.ses");
    EXPECT_EQ(restored, (std::vector<std::u16string>{u"", Path("plant.ses"), u"other.ses"}));
    std::u16string saved;
    layers_.saveViews = [&](Text file) { saved = file; };
    Install();
    workspace_->SaveSession(u"");
    EXPECT_EQ(saved, Path("plant.ses"));
}

// The session state is asked about by save mode: 1 never, 2 through the
// hosts (TRUE when none answers), 0 always.
TEST_F(WorkspaceTest, TheSaveModeDecidesTheSessionQuestion) {
    const struct {
        std::int32_t mode;
        std::optional<bool> hostAnswer;
        std::size_t questions;
        bool eventRaised;
    } cases[] = {
        {1, std::nullopt, 0, false}, {2, std::nullopt, 1, true}, {2, false, 0, true},
        {2, true, 1, true},          {0, false, 1, false},
    };
    // A FALSE from the host ends the matter without a message box; TRUE or no answer passes the
    // question on to the user. Modes 1 and 0 raise no host event, and mode 0 goes straight to the
    // box.
    for (const auto& c : cases) {
        SessionLayers session;
        // The stored and the present state differ, so no row can go without a question merely
        // because nothing changed.
        session.writeSessionState = [] { return std::u16string(u"now"); };
        session.readSessionState = [] { return std::u16string(u"stored"); };
        Session::GetInstance().SetLayers(session);
        Open();
        // An answer left by the row before would otherwise count for a row whose host gives none.
        sink_->answers.clear();
        if (c.hostAnswer)
            sink_->answers["IsSessionSaveByCorvane"] = com::Variant::Boolean(*c.hostAnswer);
        win::ScriptedUi ui;
        ui.AnswerMessageBox(win::IDNO);
        workspace_->PutSaveMode(c.mode);
        workspace_->CloseSession();
        EXPECT_EQ(ui.Calls().size(), c.questions) << c.mode;
        // ArgsOf answers the single text "not seen" for an absent event, so inequality means that
        // the event was raised.
        EXPECT_EQ(sink_->ArgsOf("IsSessionSaveByCorvane") != std::vector<std::string>{"not seen"},
                  c.eventRaised)
            << c.mode;
        Session::Delete();
    }
}

TEST_F(WorkspaceTest, CloseWithoutASessionOnlySetsTheStatus) {
    workspace_->Initialize(u"");
    sink_->Clear();
    EXPECT_EQ(workspace_->CloseSession(), com::S_OK);
    EXPECT_EQ(sink_->Names(), (Utf8Names{"OnStatusChange"}));
}

TEST_F(WorkspaceTest, TerminateClosesTheSessionAndEmptiesTheSets) {
    int emptied = 0;
    // The weights 1, 10 and 100 show which set was emptied: 111 is each once, whereas data sources
    // twice would give 112.
    layers_.deleteDataSources = [&] { emptied += 1; };
    layers_.deleteAttributeSets = [&] { emptied += 10; };
    layers_.deleteProcedureSets = [&] { emptied += 100; };
    Install();
    Open();
    workspace_->PutSaveMode(1);
    workspace_->Terminate();
    EXPECT_FALSE(Session::GetInstance().IsOpen());
    EXPECT_EQ(sink_->Events(), (Utf8Names{"OnCloseSession"}));
    EXPECT_EQ(emptied, 111);
    EXPECT_EQ(CvWorkspace::Current(), nullptr);
    // After Terminate nothing opens until the workspace is initialised again.
    sink_->Clear();
    workspace_->OpenSession(0, 0);
    EXPECT_FALSE(Session::GetInstance().IsOpen());
    EXPECT_EQ(sink_->Names(), Utf8Names{});
    com::Ptr<cvo::ICvFlagModel> flag;
    EXPECT_EQ(Check(workspace_->CreateFlagModel(u"alarm", flag.Put())).hr, Number(1237));
}

TEST_F(WorkspaceTest, TheWorkspaceIsMadeByItsProgramIdentifier) {
    auto made = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
    ASSERT_TRUE(made);
    EXPECT_TRUE(made.template As<cvo::ICvWorkspaceBuilder>());
    EXPECT_TRUE(made.template As<cvo::ICvWorkspaceOld>());
    auto errors = made.template As<com::ISupportErrorInfo>();
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(cvo::ICvWorkspace::kIid), com::S_OK);
    // S_FALSE means that the builder interface does not promise error information, while the main
    // interface does.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(cvo::ICvWorkspaceBuilder::kIid), com::S_FALSE);
    EXPECT_TRUE(made.template As<com::IDispatch>());
}

} // namespace
} // namespace vesk::objectmodel::testing

namespace vesk::objectmodel::testing {
namespace {

// Context-menu choices reach the popup menu through the hidden window;
// other commands do not.
TEST_F(WorkspaceTest, TheHiddenWindowHandsMenuChoicesToThePopupMenu) {
    std::vector<int> chosen;
    layers_.popupMenuCommand = [&](int id) { chosen.push_back(id); };
    Install();
    workspace_->Initialize(u"");
    const win::Hwnd hidden = workspace_->HiddenWindow();
    // The accepted range is 50000 to 50020 with both ends included. 49999 and 50021 lie just
    // outside it, and 50005 is dropped because its notification code is 1, not 0.
    for (const auto& [id, code] :
         {std::pair{50000, 0}, {50020, 0}, {49999, 0}, {50021, 0}, {50005, 1}})
        win::SendMessage(hidden, win::WM_COMMAND, win::MakeWParam(id, code), 0);
    EXPECT_EQ(chosen, (std::vector<int>{50000, 50020}));
    // Destroyed from outside, the window is forgotten.
    win::DestroyWindow(hidden);
    EXPECT_EQ(workspace_->HiddenWindow(), 0u);
}

} // namespace
} // namespace vesk::objectmodel::testing

namespace vesk::objectmodel::testing {
namespace {

// A host that lets go of the workspace while an event is delivered.
TEST_F(WorkspaceTest, AHostMayReleaseTheWorkspaceDuringAnEvent) {
    // Detach moves the fixture's reference to raw, so the Release in the callback gives up the
    // last one the test holds. The workspace still has to deliver the event to the second sink
    // afterwards.
    auto* raw = workspace_.Detach();
    sink_->onEvent = [&](const std::string&) {
        // The exchange clears raw first, so a further event cannot release the same reference
        // twice.
        if (raw != nullptr) std::exchange(raw, nullptr)->Release();
    };
    auto second = com::Make<RecordingSink>();
    std::uint32_t cookie = 0;
    raw->Advise(second, &cookie);
    raw->RefreshToolbars();
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(second->Names(), (Utf8Names{"OnRefreshToolbar"}));
    // The fixture's destructor calls Terminate through workspace_, so it needs a workspace again.
    workspace_ = com::Make<CvWorkspace>();
}

} // namespace
} // namespace vesk::objectmodel::testing

namespace vesk::objectmodel::testing {
namespace {

// At session close a modified document of save mode 2 is asked about
// through the hosts, then the user.
TEST_F(WorkspaceTest, ModifiedDocumentsAreAskedAboutThroughTheHosts) {
    layers_.objects = NamingObjects();
    Install();
    int saves = 0;
    SessionLayers session;
    session.openDocuments = [&] {
        OpenDocument doc;
        doc.typeName = u"Plant";
        doc.name = u"north";
        doc.saveMode = kSaveUndefined;
        doc.modified = true;
        doc.save = [&] { ++saves; };
        return std::vector<OpenDocument>{doc};
    };
    Session::GetInstance().SetLayers(session);
    Open();
    win::ScriptedUi ui;
    ui.AnswerMessageBox(win::IDYES);
    // Mode 1 silences only the question about the session; the document has its own mode and is
    // still asked about.
    workspace_->PutSaveMode(1);
    workspace_->CloseSession();
    EXPECT_EQ(sink_->ArgsOf("IsDocumentSaveByCorvane"),
              (std::vector<std::string>{"doc:Plant/north"}));
    EXPECT_EQ(saves, 1);

    // A host that answers FALSE decides alone, so save is not called and the count stays at 1.
    sink_->answers["IsDocumentSaveByCorvane"] = com::Variant::Boolean(false);
    Open();
    workspace_->PutSaveMode(1);
    workspace_->CloseSession();
    EXPECT_EQ(saves, 1);
}

} // namespace
} // namespace vesk::objectmodel::testing
