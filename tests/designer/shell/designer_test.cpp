// The designer's main window logic on the sample session: start-up, the command line, the
// recent list and settings on closing, what menu items and buttons run, and failures.
#include "shell_fixture.h"

#include <fstream>
#include <sstream>

#include "designer/shell/texts.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/event_guard.h"

namespace vesk::designer::shell::testing {
namespace {

// With no stored settings, Load has to supply the whole placement itself and finds no recent files
// to list.
TEST_F(ShellTest, AFirstStartUsesTheDefaultPlacementAndHidesTheRecentList) {
    Designer& d = Make();
    EXPECT_TRUE(d.Load(u""));
    EXPECT_EQ(ui_.placed.left, 100.0f);
    EXPECT_EQ(ui_.placed.top, 100.0f);
    EXPECT_EQ(ui_.placed.width, 12700.0f);
    EXPECT_EQ(ui_.placed.height, 9500.0f);
    for (std::u16string_view name : kRecentItems)
        EXPECT_FALSE(Item(name).visible) << U8(name);
    EXPECT_FALSE(Item(u"mnuStandardVide6").visible);
    EXPECT_FALSE(ui_.shown); // shown when the load is over, by the program
    EXPECT_EQ(U8(d.GetFrame().caption), "Pallimor Varoroviro Designer");
    // Captions: menu titles and workspace items from the string table, commands from the
    // wrapper's tool tips.
    EXPECT_EQ(U8(Item(u"mnuTools").caption), "Algorithms");
    EXPECT_EQ(U8(Item(u"mnuStandardQuit").caption), "Quit");
    EXPECT_EQ(U8(Item(u"mnuWorkspaceSave").caption), "Save Workspace");
    EXPECT_EQ(U8(Item(u"mnuSelectSymmetryCentered").caption),
              "tip CVGCommandSymmetry#cvSymmetryCentered");
    EXPECT_TRUE(Item(u"mnuWorkspace").visible);
    EXPECT_FALSE(Item(u"mnuStandardSaveSession").visible);
    EXPECT_FALSE(Item(u"mnuDocumentSaveDocument").visible);
    const forms::Toolbar& standard = d.GetFrame().standard;
    // The button is looked up by key, so the check holds when buttons are moved.
    EXPECT_FALSE(standard.Button(standard.PositionOfKey(u"SaveDocument")).visible);
    EXPECT_EQ(U8(standard.Button(standard.PositionOfKey(u"WorkspaceEdit")).toolTip),
              "Edit the current workspace");
    EXPECT_EQ(U8(standard.Button(standard.PositionOfKey(u"Fit")).description),
              "status CVGCommandFit");
    // The states: a workspace, no session.
    EXPECT_TRUE(Item(u"mnuStandardOpenSession").enabled);
    EXPECT_FALSE(Item(u"mnuStandardCloseSession").enabled);
    EXPECT_TRUE(Item(u"mnuWorkspaceNew").enabled);
    EXPECT_FALSE(Item(u"mnuWorkspaceEdit").enabled);
}

// A value that is there but unreadable differs from one that is absent: MainTop is "garbage", so
// no top is passed on at all, while MainHeight is not stored and gets the default of 9500.
TEST_F(ShellTest, StoredSettingsComeBackAndUnreadableOnesKeepTheWindowsOwn) {
    settings_.values = {{u"MainLeft", u"333"},
                        {u"MainTop", u"garbage"},
                        {u"MainWidth", u"8000"},
                        {u"File1", u"/x/a.ini"},
                        {u"File2", u"/x/b c.ini"}};
    Make().Load(u"");
    EXPECT_EQ(ui_.placed.left, 333.0f);
    EXPECT_FALSE(ui_.placed.top.has_value());
    EXPECT_EQ(ui_.placed.height, 9500.0f);
    EXPECT_EQ(U8(Item(u"mnuStandardFile2").caption), "/x/b c.ini");
    EXPECT_TRUE(Item(u"mnuStandardFile2").visible);
    // Two files are stored, so the third entry stays hidden.
    EXPECT_FALSE(Item(u"mnuStandardFile3").visible);
    // This item was hidden on the first start, when there was no recent file; it shows as soon as
    // the list has an entry.
    EXPECT_TRUE(Item(u"mnuStandardVide6").visible);
}

TEST_F(ShellTest, ASessionOnTheCommandLineLocksTheDesignerToIt) {
    Designer& d = Make();
    // The path is passed in quotes, which Load has to take off before it opens the file.
    ASSERT_TRUE(d.Load(u"\"" + session_ + u"\""));
    // Here Load shows the window itself, unlike a start without a session.
    EXPECT_TRUE(ui_.shown);
    EXPECT_TRUE(SessionOpen());
    EXPECT_TRUE(d.LockedToSession());
    const forms::Toolbar& standard = d.GetFrame().standard;
    // The designer stays with this one session, so the ways to open or close one are taken out of
    // sight, in the toolbar as in the menus. Position 5 marks where the visible buttons go on.
    for (int position : {1, 3, 4})
        EXPECT_FALSE(standard.Button(position).visible) << position;
    EXPECT_TRUE(standard.Button(5).visible);
    for (std::u16string_view name :
         {u"mnuStandardOpenSession", u"mnuStandardCloseSession", u"mnuStandardVide1",
          u"mnuStandardVide6", u"mnuStandardFile1", u"mnuStandardFile4"})
        EXPECT_FALSE(Item(name).visible) << U8(name);
    // The log beside the session is there, empty.
    EXPECT_EQ(U8(d.App()->TraceLogFile()), (dir_ / "plant.log").string());
    EXPECT_TRUE(fs::exists(dir_ / "plant.log"));
    EXPECT_EQ(FileText(dir_ / "plant.log"), "");
    // Quitting closes the session, saves the placement and the recent list, and ends the
    // application object, which signs the log.
    d.Quit();
    EXPECT_TRUE(ui_.closed);
    // The application object must be gone when Quit returns, because the closing line of the log
    // checked below is written as it ends.
    EXPECT_EQ(d.App(), nullptr);
    EXPECT_EQ(U8(settings_.values[u"File1"]), U8(session_));
    EXPECT_EQ(U8(settings_.values[u"MainWidth"]), "14000");
    EXPECT_EQ(FileText(dir_ / "plant.log"), "Class Terminate\r\n");
}

TEST_F(ShellTest, ASessionThatDoesNotOpenEndsTheProgramWithItsMessage) {
    // Both a path to a file that is not there and text that is no path at all must end the same
    // way, with the argument repeated in the message as it was given.
    for (const std::u16string bad : {u"/nowhere/none.ini", u"plain text"}) {
        ui_ = FakeUi();
        boxes_.ClearCalls();
        Designer& d = Make();
        EXPECT_FALSE(d.Load(bad));
        EXPECT_TRUE(ui_.closed);
        ASSERT_FALSE(Boxes().empty());
        // Compares the last box only, so an earlier message from the failed open is allowed.
        EXPECT_EQ(Boxes().back(), "Unable to open session file : " + U8(bad));
        EXPECT_EQ(U8(boxes_.Calls().back().caption), "CvDesigner2.2");
    }
}

// Quitting a modified workspace: a question closed unanswered, or a save that fails, keeps the
// designer running with the change; No quits without saving, Yes saves and quits.
TEST_F(ShellTest, QuittingKeepsAModifiedWorkspaceUnlessAnsweredAndSaved) {
    const fs::path model = dir_ / "plant.mdl";
    // The model file's time of last writing tells whether a save took place, without a look at its
    // content.
    const auto stamp = [&] { return fs::last_write_time(model); };
    const std::string question = "Do You Want To Save The Workspace?";
    {
        Designer& d = Make();
        ASSERT_TRUE(d.Load(session_));
        d.App()->SetModified(true);
        // Stands for closing the question without an answer. Quit must then give up, which the
        // later steps rely on, as they use the same designer.
        boxes_.AnswerMessageBox(win::IDCANCEL);
        d.Quit();
        EXPECT_EQ(Boxes(), std::vector<std::string>{question});
        // The files may not be written (the owner's write bit, whoever runs the test).
        const auto before = stamp();
        // Write permission is taken from each file in the folder, so the save fails whichever file
        // it writes first.
        for (const auto& entry : fs::directory_iterator(dir_))
            fs::permissions(entry.path(),
                            fs::perms::owner_write | fs::perms::group_write |
                                fs::perms::others_write,
                            fs::perm_options::remove);
        boxes_.ClearCalls();
        boxes_.AnswerMessageBox(win::IDYES);
        d.Quit();
        // Permission is given back before the checks, so that the rounds below can save and the
        // files do not stay read-only when an ASSERT ends the test early.
        for (const auto& entry : fs::directory_iterator(dir_))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        // Said once, by the save itself.
        EXPECT_EQ(Boxes(),
                  (std::vector<std::string>{question, "Session is read only\n Session not saved"}));
        EXPECT_EQ(stamp(), before);
        EXPECT_FALSE(ui_.closed);
        // An ASSERT because the next line goes through the pointer, which is null once a quit has
        // gone through.
        ASSERT_NE(d.App(), nullptr);
        EXPECT_TRUE(d.App()->Modified());
        EXPECT_TRUE(SessionOpen());
    }
    for (const int answer : {win::IDNO, win::IDYES}) {
        SCOPED_TRACE(answer);
        // The old designer is ended before ui_ is replaced, and the new one starts with a window
        // that is not closed.
        designer_.reset();
        ui_ = FakeUi();
        Designer& d = Make();
        ASSERT_TRUE(d.Load(session_));
        d.App()->SetModified(true);
        const auto before = stamp();
        boxes_.ClearCalls();
        boxes_.AnswerMessageBox(answer);
        d.Quit();
        EXPECT_EQ(Boxes(), std::vector<std::string>{question});
        EXPECT_TRUE(ui_.closed);
        EXPECT_EQ(d.App(), nullptr);
        // One line covers both answers: after No the times must be equal, after Yes they must
        // differ.
        EXPECT_EQ(stamp() != before, answer == win::IDYES);
    }
}

// The placement of a minimised window is not worth keeping, so quitting must leave the stored one
// alone, while the recent list is saved as usual.
TEST_F(ShellTest, MinimisedAtCloseKeepsTheSavedPlacement) {
    settings_.values[u"MainLeft"] = u"50";
    Designer& d = Make();
    d.Load(u"");
    ui_.minimized = true;
    d.Quit();
    EXPECT_EQ(U8(settings_.values[u"MainLeft"]), "50");
    // Not even a value that was absent may be added: MainWidth was never stored and must still not
    // be there.
    EXPECT_FALSE(settings_.values.contains(u"MainWidth"));
    EXPECT_TRUE(settings_.values.contains(u"File1"));
}

TEST_F(ShellTest, EveryCommandItemAndButtonRunsItsTextThroughTheWrapper) {
    Designer& d = Make();
    d.Load(u"");
    Frame& frame = d.GetFrame();
    for (const MenuEntry& e : MenuTable()) {
        // Leaves out the menu titles, the separators and the items with an action of their own;
        // what remains must send its command text to the wrapper.
        if (e.menu.empty() || e.separator || e.action != MenuAction::Run) continue;
        forms::MenuItem& item = frame.Item(e.name);
        // The item and its menu are enabled and shown by force, because with no session many would
        // be disabled or hidden and the choice would say nothing about the command.
        item.enabled = item.visible = true;
        frame.Item(e.menu).enabled = frame.Item(e.menu).visible = true;
        // Emptied for each item, so that a size of 1 proves this choice ran one command and no
        // more. The refresh that follows a command must not run any.
        wrapper_->executed.clear();
        EXPECT_TRUE(frame.menus.Choose(item)) << U8(e.name);
        ASSERT_EQ(wrapper_->executed.size(), 1u) << U8(e.name);
        EXPECT_EQ(U8(wrapper_->executed[0]), U8(e.command));
        EXPECT_EQ(U8(frame.status.Text(kStatusPanel)), "status " + U8(e.command));
    }
    for (ToolbarId id : {ToolbarId::Standard, ToolbarId::Select}) {
        forms::Toolbar& bar = frame.Bar(id);
        for (int i = 1; i <= bar.Count(); ++i) {
            forms::ToolButton& b = bar.Button(i);
            // These buttons are handled by the designer itself or by the workspace and do not send
            // their tag to the wrapper as it is.
            if (b.separator || b.key == u"OpenSession" || b.key == u"CloseSession" ||
                b.key.starts_with(u"Workspace") || b.key.starts_with(u"cvTile"))
                continue;
            b.enabled = b.visible = true;
            wrapper_->executed.clear();
            bar.UserClick(i);
            ASSERT_EQ(wrapper_->executed.size(), 1u) << U8(b.key);
            // The tag of a button carries the command text, as the command field does for a menu
            // item.
            EXPECT_EQ(U8(wrapper_->executed[0]), U8(bar.Button(i).tag));
        }
    }
}

TEST_F(ShellTest, TilingAndWorkspaceItemsAreTheDesignersOwn) {
    Designer& d = Make();
    d.Load(u"");
    Frame& frame = d.GetFrame();
    const struct {
        const char16_t* item;
        MenuAction arranged;
    } cases[] = {{u"mnuDocumentTileCascade", MenuAction::TileCascade},
                 {u"mnuDocumentTileHorizontally", MenuAction::TileHorizontally},
                 {u"mnuDocumentTileVertically", MenuAction::TileVertically}};
    for (const auto& c : cases) {
        // Emptied before each choice, so the comparison shows that exactly one arrangement was
        // asked for and that it was the right one.
        ui_.arranged.clear();
        forms::MenuItem& item = frame.Item(c.item);
        item.enabled = true;
        frame.menus.Choose(item);
        EXPECT_EQ(ui_.arranged, std::vector<MenuAction>{c.arranged}) << U8(c.item);
    }
    const forms::Toolbar& bar = frame.standard;
    // The buttons must lead to the same arrangements as the menu items, though they are found by
    // their key and not by an item name.
    for (const auto& [key, arranged] :
         {std::pair{u"cvTileVertically", MenuAction::TileVertically},
          std::pair{u"cvTileHorizontally", MenuAction::TileHorizontally}}) {
        ui_.arranged.clear();
        frame.standard.Button(bar.PositionOfKey(key)).enabled = true;
        frame.standard.UserClick(bar.PositionOfKey(key));
        EXPECT_EQ(ui_.arranged, std::vector<MenuAction>{arranged});
    }
    // Nothing was cleared since the load, so this covers the menu items and the buttons alike:
    // tiling does not go through the wrapper.
    EXPECT_TRUE(wrapper_->executed.empty());
}

TEST_F(ShellTest, AFailingCommandShowsItsDescriptionAndTheStatesAreRefreshed) {
    Designer& d = Make();
    d.Load(u"");
    wrapper_->failing = {u"CVGCommandCopy"};
    // Set after the load, so the Fit item does not know of it yet. It is also enabled by hand
    // below, and only a new refresh can disable it.
    wrapper_->disabled = {u"CVGCommandFit"};
    forms::MenuItem& copy = Item(u"mnuStandardCopy");
    copy.enabled = true;
    Item(u"mnuStandardFit").enabled = true;
    // The count is compared before and after, not with a fixed number, because loading has already
    // added to it.
    const int before = wrapper_->workspaceSets;
    d.GetFrame().menus.Choose(copy);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Failed on CVGCommandCopy"});
    EXPECT_GT(wrapper_->workspaceSets, before);
    // Proves that the refresh ran although the command had failed; without it the item would still
    // be enabled.
    EXPECT_FALSE(Item(u"mnuStandardFit").enabled);
}

TEST_F(ShellTest, OpeningAndClosingFromTheMenusFillsTheRecentList) {
    Designer& d = Make();
    d.Load(u"");
    // A recent entry is ignored while a session is open.
    ASSERT_EQ(d.OpenSessionFile(session_), std::nullopt);
    EXPECT_TRUE(SessionOpen());
    // Opening a session refreshes the states by itself; the test does not call for it.
    EXPECT_FALSE(Item(u"mnuStandardOpenSession").enabled);
    forms::MenuItem& close = Item(u"mnuStandardCloseSession");
    ASSERT_TRUE(close.enabled);
    d.GetFrame().menus.Choose(close);
    EXPECT_FALSE(SessionOpen());
    // The session enters the recent list by the time it is closed, without waiting for the program
    // to end.
    EXPECT_EQ(U8(Item(u"mnuStandardFile1").caption), U8(session_));
    EXPECT_TRUE(Item(u"mnuStandardFile1").visible);
    EXPECT_TRUE(Item(u"mnuStandardVide6").visible);
    // The recent entry opens it again.
    forms::MenuItem& recent = Item(u"mnuStandardFile1");
    // Enabled by hand so that the test does not depend on the state the last refresh left on this
    // entry.
    recent.enabled = true;
    d.GetFrame().menus.Choose(recent);
    EXPECT_TRUE(SessionOpen());
    // Chosen again while its session is open. Nothing may be opened or reported, which the empty
    // list of boxes confirms.
    d.GetFrame().menus.Choose(recent);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ShellTest, TheToolbarHoverShowsDescriptionsOrReady) {
    Designer& d = Make();
    d.Load(u"");
    forms::Toolbar& bar = d.GetFrame().standard;
    // The toolbar needs a layout before a position can be matched to a button. At 180, 180 the
    // pointer is over the Open Session button; at x = 5 it is over none, and the status falls back
    // to "Ready...".
    bar.Layout(0, 0, 360, 120, 360);
    d.ToolbarPointerMoved(ToolbarId::Standard, 180, 180);
    EXPECT_EQ(U8(d.GetFrame().status.Text(kStatusPanel)), "status CVGCommandOpenSession");
    d.ToolbarPointerMoved(ToolbarId::Standard, 5, 180);
    EXPECT_EQ(U8(d.GetFrame().status.Text(kStatusPanel)), "Ready...");
}

} // namespace
} // namespace vesk::designer::shell::testing

namespace vesk::designer::shell::testing {
namespace {

// While the designer runs, an error thrown while an event is answered is said in its box; once
// it ends the previous notice is back.
TEST_F(ShellTest, AnErrorWhileAnsweringAnEventShowsInTheDesignersBox) {
    // Making the designer is enough to put its error notice in place; no load is needed.
    Make();
    // AnswerEvent catches the exception and returns false. The text of the box is the name of the
    // event, then " failed: ", then the exception's own message.
    EXPECT_FALSE(forms::AnswerEvent(u"The command \"Open Document Form\"",
                                    [] { throw std::runtime_error("Behavior not found"); }));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "The command \"Open Document Form\" failed: Behavior not found");
    EXPECT_EQ(U8(boxes_.Calls().back().caption), "CvDesigner2.2");
    // The notice belongs to the designer's lifetime. Afterwards the error is still caught and
    // false returned, but the designer's box must no longer appear.
    designer_.reset();
    boxes_.ClearCalls();
    EXPECT_FALSE(forms::AnswerEvent(u"A click", [] { throw std::runtime_error("gone"); }));
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
} // namespace vesk::designer::shell::testing

namespace vesk::designer::shell::testing {
namespace {

// A document whose type lost the graphic type its data is drawn with opens empty and says so;
// one that draws something says nothing.
TEST_F(ShellTest, ADocumentThatOpensEmptySaysWhy) {
    // The real wrapper is needed because the document has to be opened and drawn for its content
    // to be judged.
    Designer& d = Make(true);
    ASSERT_TRUE(d.Load(session_));
    forms::ScriptedDialogs dialogs;
    // Stands in for the user at the selection dialog: it fills in type and name and returns true
    // to accept. The object has to live until the last choice of the menu item below, since each
    // of them asks again.
    dialogs.documentSelection = [](forms::DocumentSelection& selection) {
        selection.EditTypeText(u"Network");
        selection.EditDocumentText(u"North");
        return true;
    };
    forms::MenuItem& open = Item(u"mnuDocumentOpenDocument");
    ASSERT_TRUE(open.enabled);
    d.GetFrame().menus.Choose(open);
    EXPECT_TRUE(Boxes().empty());
    com::Ptr<cvo::ICvDocuments> documents;
    ASSERT_EQ(Workspace().GetOpenedDocuments(documents.Put()), com::S_OK);
    std::int32_t count = 0;
    documents->Count(&count);
    // Exactly one document must be open, because the next step takes the first of the list to be
    // the one just opened.
    ASSERT_EQ(count, 1);
    com::Ptr<cvo::ICvDocument> north;
    ASSERT_EQ(documents->GetItem(1, north.Put()), com::S_OK);
    // Closed so that the rounds below open it afresh, with the graphic types as they are by then.
    ASSERT_EQ(north->Close(), com::S_OK);
    // Without its stations, the document's mains have no ends to be drawn between; without its
    // mains too, it holds nothing at all.
    struct Case {
        const char16_t* deleted;
        const char* why;
    };
    const Case cases[] = {
        {u"Station", "The document Network::North shows nothing: its links cannot be drawn "
                     "without the nodes at their ends"},
        {u"Main", "The document Network::North shows nothing: none of its data is drawn"},
    };
    // The rounds build on each other and their order matters: the second deletes Main while
    // Station is already gone, which turns the message about links into the one about no data at
    // all.
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.deleted));
        com::Ptr<cvo::ICvGraphicType> type;
        ASSERT_EQ(Workspace().GetGraphicType(c.deleted, type.Put()), com::S_OK);
        ASSERT_EQ(type->Delete(0), com::S_OK);
        boxes_.ClearCalls();
        forms::MenuItem& again = Item(u"mnuDocumentOpenDocument");
        ASSERT_TRUE(again.enabled);
        d.GetFrame().menus.Choose(again);
        ASSERT_EQ(Boxes().size(), 1u);
        // rfind with position 0 finds the text only at the very start, so this is a test for a
        // prefix and the message may go on after it.
        EXPECT_EQ(Boxes()[0].rfind(c.why, 0), 0u) << Boxes()[0];
        ASSERT_EQ(Workspace().GetOpenedDocuments(documents.Put()), com::S_OK);
        ASSERT_EQ(documents->GetItem(1, north.Put()), com::S_OK);
        // An empty document is open all the same, so it has to be closed before the next round
        // opens it again.
        ASSERT_EQ(north->Close(), com::S_OK);
    }
}

} // namespace
} // namespace vesk::designer::shell::testing
