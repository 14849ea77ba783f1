// Opening, closing, saving and restoring the session through its commands.
#include "commands/session_commands.h"
#include "commands/view_state.h"
#include "platform/win/scripted_ui.h"
#include "session/workspace.h"
#include "view_fixture.h"

namespace vesk::objectmodel::commands {
namespace {

using Strings = std::vector<std::u16string>;

// The workspace side the session reaches: status texts and the file name.
class RecordingWorkspace final : public Workspace {
  public:
    explicit RecordingWorkspace(Strings& events) : events_(events) {}
    void FireOnStatusChange(std::u16string_view text) override {
        events_.push_back(u"status " + std::u16string(text));
    }
    void SetSessionFileName(std::u16string_view name) override {
        events_.push_back(u"name " + std::u16string(name));
    }

  private:
    Strings& events_;
};

// The workspace and the hooks write into one list, so the tests can check the order of status
// texts and events against each other.
class SessionCommandTest : public testing::ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        previousWorkspace_ = SetCurrentWorkspace(&workspace_);
        Session::GetInstance().CloseSession();
        CommandHooks hooks = Hooks();
        auto& ws = hooks.workspace;
        // The hooks read the members when called, so a test can change ready_ or name_ after
        // set-up and the command sees the new value.
        ws.isReady = [this] { return ready_; };
        ws.sessionFileName = [this] { return name_; };
        ws.beforeInitSession = [this] { events_.push_back(u"BeforeInitSession"); };
        ws.onInitSession = [this] { events_.push_back(u"OnInitSession"); };
        ws.onOpenSession = [this] { events_.push_back(u"OnOpenSession"); };
        ws.onRefreshToolbar = [this] { events_.push_back(u"OnRefreshToolbar"); };
        // Accepts any document type, so a view to restore is not dropped for want of its type.
        hooks.documents.documentTypeExists = [](std::u16string_view) { return true; };
        hooks.documents.restoreView = [this](const ViewRestore& r) {
            events_.push_back(u"restore " + r.documentName);
        };
        SetCommandHooks(std::move(hooks));
        Session::GetInstance().CloseSession();
        // Removes what closing the session during set-up wrote, so each test starts with an empty
        // list.
        events_.clear();
    }
    void TearDown() override {
        // Closed while the recording workspace is still current, since closing may report to it.
        // The former workspace is put back before this one is destroyed with the fixture.
        Session::GetInstance().CloseSession();
        SetCurrentWorkspace(previousWorkspace_);
        ViewTest::TearDown();
    }
    std::u16string Path(const char* leaf) const { return text::FromUtf8((dir_ / leaf).string()); }

    bool ready_ = true;
    std::u16string name_;
    Strings events_;
    // Declared after events_, which it refers to, so it is destroyed before the list.
    RecordingWorkspace workspace_{events_};
    Workspace* previousWorkspace_ = nullptr;
};

TEST_F(SessionCommandTest, OpeningFiresItsEventsInOrderAndRestoresTheViews) {
    WriteUtf16("plant.ses", u"VERSION = 220\nPlant\nN\n\n\n1\n1\nEND\n");
    // The name is given without an extension; the session must still end up with the full file
    // name.
    name_ = Path("plant"); // ".ini" is added
    OpenSessionCommand open;
    ASSERT_TRUE(open.IsEnabled());
    open.Execute();
    EXPECT_TRUE(Session::GetInstance().IsOpen());
    EXPECT_EQ(Session::GetInstance().GetSessionFileName(), SessionFile());
    EXPECT_EQ(events_,
              (Strings{u"BeforeInitSession", u"name " + SessionFile(),
                       u"status Opening schematic session...", u"OnInitSession",
                       u"status Reading configuration files...",
                       u"status Opening graphic session...", u"status Reading legend file...",
                       u"OnOpenSession", u"restore N", u"status Ready...", u"OnRefreshToolbar"}));
    EXPECT_FALSE(open.IsEnabled()); // a session is open

    events_.clear();
    // With a session already open, Execute returns before its first event, so not even
    // BeforeInitSession is recorded.
    open.Execute();
    EXPECT_TRUE(events_.empty());
}

TEST_F(SessionCommandTest, AFailedOpenStillEndsReadyAndACancelledDialogEndsAtOnce) {
    // The file exists, so no dialog is needed, but its contents make the open fail while the
    // configuration is read.
    std::ofstream(dir_ / "broken.ini", std::ios::binary) << "VERSION = 220\r\n[FILES]\r\n";
    name_ = Path("broken.ini");
    OpenSessionCommand open;
    open.SetRestoreViews(false);
    open.Execute();
    EXPECT_FALSE(Session::GetInstance().IsOpen());
    // The session resets, and with it the workspace's name.
    EXPECT_EQ(events_, (Strings{u"BeforeInitSession", u"name " + name_,
                                u"status Opening schematic session...", u"OnInitSession",
                                u"status Reading configuration files...", u"name ",
                                u"status Ready...", u"OnRefreshToolbar"}));

    events_.clear();
    win::ScriptedUi ui;
    // An empty answer stands for a cancelled dialog. Execute then stops right after
    // BeforeInitSession, without the closing "Ready..." status that a failed open still gives.
    ui.AnswerFile(std::nullopt);
    name_ = Path("missing");
    open.Execute();
    EXPECT_EQ(events_, Strings{u"BeforeInitSession"});
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].caption, u"Session Files (*.ini)|*.ini|All Files (*.*)|*.*||");

    // The file chosen in the dialog is opened.
    events_.clear();
    // The name is still the missing one, so the dialog is asked a second time and its answer is
    // used instead.
    ui.AnswerFile(win::FileDialogResult{SessionFile()});
    open.Execute();
    EXPECT_TRUE(Session::GetInstance().IsOpen());

    // Without the dialog the missing name is tried as it stands.
    Session::GetInstance().CloseSession();
    open.SetSelectWhenNotSet(false);
    open.Execute();
    EXPECT_FALSE(Session::GetInstance().IsOpen());
    // The count stays at the two earlier dialogs, which shows that this attempt did not ask.
    EXPECT_EQ(ui.Calls().size(), 2u);

    // No session is open at this point, so the workspace not being ready is what disables the
    // command.
    ready_ = false;
    EXPECT_FALSE(open.IsEnabled());
}

TEST_F(SessionCommandTest, SaveNeedsASessionFileAndCloseClosesIt) {
    SaveSessionCommand save;
    EXPECT_FALSE(save.IsEnabled());
    // Opened directly through the session, so this test does not depend on the open command.
    Session::GetInstance().OpenSession(SessionFile());
    EXPECT_TRUE(save.IsEnabled());
    save.Execute();
    EXPECT_TRUE(std::filesystem::exists(dir_ / "plant.ses"));
    // Until now no name was set and the save went to plant.ses; a name set here sends the next
    // save to that file.
    save.SetFileName(Path("other.ses"));
    save.Execute();
    EXPECT_TRUE(std::filesystem::exists(dir_ / "other.ses"));

    CloseSessionCommand close;
    EXPECT_TRUE(close.IsEnabled());
    // The two spaces are part of the expected text.
    EXPECT_EQ(close.GetToolTipText(), u"Close Schematic  Session");
    close.Execute();
    EXPECT_FALSE(Session::GetInstance().IsOpen());
    EXPECT_FALSE(close.IsEnabled());
}

} // namespace
} // namespace vesk::objectmodel::commands
