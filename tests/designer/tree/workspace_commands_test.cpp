/*
 * Runs the workspace commands by name and checks what they do to the session, its file, the
 * modified flag and the user's dialogs. The fixture gives the commands a function that returns the
 * workspace, the flag, and a callback that notes whether the tree was asked to show as modal. A
 * test queues the file dialog and message box answers on ui_ before Run, then reads Calls() to see
 * what was asked. The resulting session is compared through a sorted text form of its behaviours
 * and through the counts of its collections.
 */
#include "designer/tree/commands/workspace_commands.h"
#include "window_fixture.h"

namespace vesk::designer::tree::testing {
namespace {

class WorkspaceCommandsTest : public SessionTest {
  protected:
    // The workspace is handed over as a function rather than a pointer, so the commands see the
    // session opened after they were constructed.
    WorkspaceCommandsTest()
        : commands_({[this] { return workspace_; }, &flag_,
                     [this](bool modal) { shown_.push_back(modal); }}) {}

    // The behaviours of the open session as "event/meta/type command#parameter".
    std::vector<std::string> Behaviors() {
        std::vector<std::string> all;
        com::Ptr<cvo::ICvBehaviors> list;
        Check(builder_->GetBehaviors(list.Put()));
        for (const auto& b : Items(list.Get())) {
            std::u16string event;
            std::u16string type;
            std::int32_t meta = 0;
            b->GetEventName(&event);
            b->GetTypeName(&type);
            b->GetMetaType(&meta);
            // A behaviour without a command leaves this null; name and parameter then stay empty
            // and the line ends in " #".
            com::Ptr<cvo::ICvCommand> command;
            b->GetCommand(command.Put());
            std::u16string name;
            std::u16string parameter;
            if (command) {
                command->GetName(&name);
                command->GetParameter(&parameter);
            }
            // Numeric parameters come back in the object model's number form.
            std::string p = Utf8(parameter);
            // A last character that is a digit marks a number: "-45.000" becomes "-45", while
            // "cvSelect" is kept as it is. A text parameter must therefore not end in a digit, as
            // std::stod throws when no number can be read. The cast is there because isdigit is
            // undefined for negative char values.
            if (!p.empty() && (std::isdigit(static_cast<unsigned char>(p.back())) != 0))
                p = std::to_string(static_cast<int>(std::stod(p)));
            all.push_back(Utf8(event) + "/" + std::to_string(meta) + "/" + Utf8(type) + " " +
                          Utf8(name) + "#" + p);
        }
        // Sorting makes the result independent of the collection's own order, so expected lists
        // must be written in sorted order too.
        std::sort(all.begin(), all.end());
        return all;
    }
    // Getter is a pointer to a member of ICvWorkspace that fills a collection; Coll has to be
    // named by the caller because it cannot be deduced from the argument.
    template <typename Coll, typename Getter> std::int32_t CountOf(Getter getter) {
        com::Ptr<Coll> list;
        Check(((*workspace_).*getter)(list.Put()));
        std::int32_t n = 0;
        list->Count(&n);
        return n;
    }

    Flag flag_;
    win::ScriptedUi ui_;
    std::vector<bool> shown_;
    // Declared after flag_ and shown_, which it reaches through a pointer and a callback.
    WorkspaceCommands commands_;
};

// The same commands object is asked before and after Open. A new workspace can be made without a
// session, edit and save need one, and a name the commands do not know, or an empty one, is
// disabled in both states.
TEST_F(WorkspaceCommandsTest, AvailabilityFollowsTheSession) {
    const struct {
        const char16_t* command;
        bool closed;
        bool open;
    } cases[] = {
        {u"WorkspaceNew", true, true},
        {u"WorkspaceEdit", false, true},
        {u"WorkspaceSave", false, true},
        {u"WorkspaceOpen", false, false},
        {u"", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commands_.IsEnabled(c.command), c.closed) << Utf8(c.command);
    Open();
    for (const auto& c : cases)
        EXPECT_EQ(commands_.IsEnabled(c.command), c.open) << Utf8(c.command);
    WorkspaceCommands none({[] { return com::Ptr<cvo::ICvWorkspace>(); }, &flag_, {}});
    EXPECT_TRUE(none.IsEnabled(u"WorkspaceNew"));
    EXPECT_FALSE(none.IsEnabled(u"WorkspaceEdit"));
    none.Run(u"WorkspaceSave"); // no workspace: nothing done, nothing shown
    EXPECT_TRUE(ui_.Calls().empty());
}

TEST_F(WorkspaceCommandsTest, NewWorkspaceHoldsExactlyTheDefaultBehaviorsAndReopens) {
    Open();
    // Put into the old session so that the count of 0 graphic types below proves nothing was
    // carried over into the new one.
    GraphicType(u"Old", 2006);
    const std::u16string made = Path("fresh.ini");
    ui_.AnswerFile(win::FileDialogResult{made, 1});
    commands_.Run(u"WorkspaceNew");
    // One call means just the file dialog: fresh.ini did not exist yet, so there was no question
    // about replacing it.
    ASSERT_EQ(ui_.Calls().size(), 1u) << Utf8(ui_.Calls().back().text);
    EXPECT_EQ(ui_.Calls()[0].caption, u"Pallimor Varoroviro ini file|*.ini");
    EXPECT_TRUE(fs::exists(dir_ / "fresh.ini"));
    std::u16string file;
    workspace_->GetSessionFileName(&file);
    EXPECT_EQ(file, made);
    EXPECT_EQ(shown_, std::vector<bool>{false}) << "the tree shows, not modal";
    // In sorted order, as Behaviors() returns them. A line such as "LeftDblClick/2/" has meta type
    // 2 and an empty type.
    const std::vector<std::string> expected = {
        "Key0/1/27/3/ CVGCommandSetSelectMode#",
        "Key0/25/0/3/ CVGCommandFitAll#",
        "Key0/26/0/3/ CVGCommandFit#",
        "Key0/27/0/3/ CVGCommandRotate#-45",
        "Key0/28/0/3/ CVGCommandRotate#45",
        "Key1/27/0/3/ CVGCommandRotate#-1",
        "Key1/28/0/3/ CVGCommandRotate#1",
        "LeftDblClick/2/ CVGCommandOnLegendEntry#cvSelect",
        "LeftDblClick/5/ CVGCommandOnLegendEntry#cvSelect",
    };
    EXPECT_EQ(Behaviors(), expected);
    EXPECT_EQ(CountOf<cvo::ICvGraphicTypes>(&cvo::ICvWorkspace::GetGraphicTypes), 0);
    EXPECT_EQ(CountOf<cvo::ICvDataSources>(&cvo::ICvWorkspace::GetDataSources), 0);
    EXPECT_EQ(CountOf<cvo::ICvUserAttributeSets>(&cvo::ICvWorkspace::GetUserAttributeSets), 0);
    EXPECT_EQ(CountOf<cvo::ICvUserProcedureSets>(&cvo::ICvWorkspace::GetUserProcedureSets), 0);

    // Opened again from its file, the same nine.
    workspace_->PutSaveMode(1);
    workspace_->CloseSession();
    // Closing and then initialising with the path of the new file makes the second comparison one
    // of what was written, not of what was still in memory.
    workspace_->Initialize(made);
    workspace_->OpenSession(0, 0);
    EXPECT_EQ(Behaviors(), expected);
}

// Three rounds on the same file name: answering no, cancelling the file dialog, and answering yes.
// The graphic type "Kept" shows after each round which session is there.
TEST_F(WorkspaceCommandsTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
    Open();
    GraphicType(u"Kept", 2006);
    ui_.AnswerFile(win::FileDialogResult{Path("plant.ini"), 1});
    ui_.AnswerMessageBox(win::IDNO);
    commands_.Run(u"WorkspaceNew");
    // The file dialog comes first and the question about the existing file second, hence index 1
    // below.
    ASSERT_EQ(ui_.Calls().size(), 2u);
    EXPECT_EQ(ui_.Calls()[1].text,
              u"This File already exists! Do you still want to create the workspace with this "
              u"name?");
    com::Ptr<cvo::ICvGraphicType> kept;
    Check(workspace_->GetGraphicType(u"Kept", kept.Put()));
    EXPECT_TRUE(kept) << "the old session stays open and untouched";
    EXPECT_TRUE(shown_.empty());

    // No message box answer is queued here, since a cancelled file dialog leaves no name to ask
    // about.
    ui_.AnswerFile(std::nullopt); // a cancel changes nothing either
    commands_.Run(u"WorkspaceNew");
    Check(workspace_->GetGraphicType(u"Kept", kept.Put()));
    EXPECT_TRUE(kept);

    ui_.AnswerFile(win::FileDialogResult{Path("plant.ini"), 1});
    ui_.AnswerMessageBox(win::IDYES);
    commands_.Run(u"WorkspaceNew");
    // The same number as the defaults listed in the test of the new workspace.
    EXPECT_EQ(Behaviors().size(), 9u);
    EXPECT_EQ(SavedText().find("Kept"), std::string::npos);
}

// First a save that succeeds, then one whose folder has been deleted.
TEST_F(WorkspaceCommandsTest, SaveClearsModifiedOnlyWhenTheWorkspaceWasWritten) {
    Open();
    flag_.modified = true;
    EXPECT_TRUE(commands_.Run(u"WorkspaceSave"));
    EXPECT_FALSE(flag_.modified);
    EXPECT_TRUE(ui_.Calls().empty());

    flag_.modified = true;
    // Steps out of the test's folder before deleting it, so the process is not left with a current
    // directory that no longer exists.
    fs::current_path(cwd_);
    fs::remove_all(dir_);
    EXPECT_FALSE(commands_.Run(u"WorkspaceSave")) << "a failed save is no success";
    // The flag has to stay set, because the changes it stands for are still not on disk.
    EXPECT_TRUE(flag_.modified);
    ASSERT_FALSE(ui_.Calls().empty());
    EXPECT_EQ(ui_.Calls().back().caption, u"CvDesigner2.2");

    EXPECT_TRUE(commands_.Run(u"WorkspaceEdit"));
    // The one entry comes from WorkspaceEdit, which shows the tree as modal where WorkspaceNew
    // does not; neither save showed it.
    EXPECT_EQ(shown_, std::vector<bool>{true});
}

} // namespace
} // namespace vesk::designer::tree::testing
