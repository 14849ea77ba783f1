// The frame every dialog shares: opening, the OK handler's boxes, taking back what a failed OK
// made, closing, keys and help numbers.
#include "dialog_fixture.h"
#include "platform/forms/keys.h"

#include <gtest/gtest.h>

namespace vesk::designer::dialogs::testing {
namespace {

// Makes a flag model of the typed name; then fails where the test says.
class FlagDialog : public DialogFrame {
  public:
    // AfterCreate fails once the flag model exists and lets the undo delete it; UndoToo fails at
    // the same step with an undo that itself returns a failure.
    enum class FailAt { Nowhere, AfterCreate, UndoToo };

    explicit FlagDialog(TreeAccess* tree) : DialogFrame(tree, 4242) {
        AddField(FieldKind::Text, name);
        AddField(FieldKind::Combo, kind);
    }

    forms::TextBox name;
    forms::ComboBox kind;
    FailAt failAt = FailAt::Nowhere;
    int loads = 0;
    int releases = 0;
    void EscapeCancels(bool cancels) { SetEscapeCancels(cancels); }

  private:
    void OnLoad() override {
        ++loads;
        SetTitle(u"Flag");
        SetLabel(name, u"Name");
        // Loading runs on each opening of the same object, so the list is emptied first; without
        // this a second opening would show "one" twice.
        kind.Clear();
        kind.AddItem(u"one");
    }
    void OnOk() override {
        // Written back to the box, so after a failure the user sees the name that was tried: "
        // Alarm " becomes "Alarm", and blanks alone become empty.
        name.SetText(Trimmed(name.Text()));
        if (name.Text().empty()) return Refuse(u"The FlagModel must have a name");
        com::Ptr<cvo::ICvFlagModel> made;
        // A failed result ends the handler here: for "a:b" nothing is registered to undo and
        // nothing is marked.
        Check(Builder()->CreateFlagModel(name.Text(), made.Put()));
        // Registered straight after the creation, so a later failure can be taken back. The
        // working undo captures its own copy of the pointer, since made is a local of this
        // handler.
        if (failAt == FailAt::UndoToo)
            Made([] { return com::E_FAIL; });
        else
            Made([made] { return made->Delete(); });
        // The colon makes the rename fail, as it does for the typed name "a:b", at a point where
        // the flag model already exists.
        if (failAt != FailAt::Nowhere) Check(made->PutName(u"bad:name"));
        // Reached only when the steps before have worked. Marking needs the host, which the dialog
        // no longer has once closed, so Close() comes last.
        MarkModified();
        Tree().RefreshTree();
        Tree().EditFlagModel(name.Text());
        Close();
    }
    void OnClose() override { ++releases; }
};

class FrameTest : public DialogTest {
  protected:
    bool HasFlagModel(std::u16string_view n) {
        com::Ptr<cvo::ICvFlagModel> model;
        workspace_->GetFlagModel(n, model.Put());
        com::TakeErrorInfo();
        return static_cast<bool>(model);
    }
};

TEST_F(FrameTest, LoadingSetsCaptionsAndTheHelpNumberOnEveryControl) {
    Open();
    FlagDialog dialog(&tree_);
    Show(dialog);
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_EQ(dialog.ok.Caption(), u"OK");
    EXPECT_EQ(dialog.cancel.Caption(), u"Cancel");
    EXPECT_TRUE(dialog.ok.Default);
    EXPECT_TRUE(dialog.cancel.Cancel);
    EXPECT_EQ(dialog.Help(), 4242);
    for (const auto& field : dialog.Fields())
        EXPECT_EQ(field.control->HelpContext(), 4242);
    EXPECT_EQ(dialog.ok.HelpContext(), 4242);
    EXPECT_EQ(dialog.Fields()[0].label, u"Name");
}

TEST_F(FrameTest, OkCreatesMarksRefreshesSelectsAndCloses) {
    Open();
    FlagDialog dialog(&tree_);
    Show(dialog);
    dialog.name.SetText(u"  Alarm ");
    dialog.Ok();
    EXPECT_TRUE(HasFlagModel(u"Alarm"));
    EXPECT_TRUE(host_.modified);
    EXPECT_EQ(tree_.log, (std::vector<std::string>{"refresh", "edit flag Alarm"}));
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.releases, 1);
    EXPECT_EQ(dialog.Container(), nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FrameTest, AFailedOkShowsOneBoxAndLeavesNothingHalfMade) {
    Open();
    struct Case {
        const char* what;
        std::u16string typed;
        FlagDialog::FailAt failAt;
        const char* box;
        bool left;     // the flag model stays in the model
        bool modified; // and the model is marked modified, the tree rebuilt
    };
    const Case cases[] = {
        {"blank name", u"   ", FlagDialog::FailAt::Nowhere, "The FlagModel must have a name", false,
         false},
        {"refused name", u"a:b", FlagDialog::FailAt::Nowhere, "Invalid identifier", false, false},
        {"failure after the creation", u"Alarm", FlagDialog::FailAt::AfterCreate,
         "Invalid identifier", false, false},
        {"undo refused", u"Alarm", FlagDialog::FailAt::UndoToo, "Invalid identifier", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.ClearCalls();
        tree_.log.clear();
        host_.modified = false;
        FlagDialog dialog(&tree_);
        dialog.failAt = c.failAt;
        Show(dialog);
        dialog.name.SetText(c.typed);
        dialog.Ok();
        EXPECT_TRUE(dialog.IsOpen());
        EXPECT_EQ(dialog.name.Text(), Trimmed(c.typed));
        EXPECT_EQ(Boxes(), (std::vector<std::string>{c.box}));
        // MB_OK is zero, so equality also says that no icon flag is set.
        EXPECT_EQ(ui_.Calls().at(0).flags, win::MB_OK);
        EXPECT_EQ(Utf8(ui_.Calls().at(0).caption), "CvDesigner2.2");
        EXPECT_EQ(HasFlagModel(Trimmed(c.typed)), c.left);
        // When the undo is refused the model really has changed, so it is marked and the tree
        // rebuilt, but nothing is selected: the log holds "refresh" alone.
        EXPECT_EQ(host_.modified, c.modified);
        EXPECT_EQ(tree_.log,
                  c.modified ? std::vector<std::string>{"refresh"} : std::vector<std::string>{});
        com::Ptr<cvo::ICvFlagModel> gone;
        // The dialog could not remove this flag model, so the test does, and a row added after
        // this one would start from the same workspace.
        if (c.left) {
            workspace_->GetFlagModel(Trimmed(c.typed), gone.Put());
            if (gone) gone->Delete();
        }
    }
}

TEST_F(FrameTest, ContainerSetToNothingClosesOnlyAShownDialog) {
    Open();
    FlagDialog dialog(&tree_);
    int closed = 0;
    dialog.closed = [&] { ++closed; };
    // Before the first showing there is nothing to close, so the state stays NotShown and the
    // callback is not run.
    dialog.SetContainer(nullptr);
    EXPECT_EQ(dialog.CurrentState(), DialogFrame::State::NotShown);
    EXPECT_EQ(closed, 0);
    Show(dialog);
    dialog.SetContainer(nullptr);
    EXPECT_EQ(dialog.CurrentState(), DialogFrame::State::Closed);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(dialog.releases, 1);
    // The next opening loads afresh.
    Show(dialog);
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_EQ(dialog.loads, 2);
    EXPECT_EQ(dialog.kind.ListCount(), 1);
}

TEST_F(FrameTest, EnterRunsOkEscapeCancels) {
    Open();
    struct Case {
        const char* what;
        int key;
        bool onCancel;
        bool escapeCancels;
        bool open;
        bool made;
    };
    // On Cancel, Enter closes without making anything; in a field it runs OK. Escape closes only
    // where the dialog allows it.
    const Case cases[] = {
        {"Enter in a field", forms::kKeyReturn, false, true, false, true},
        {"Enter on Cancel", forms::kKeyReturn, true, true, false, false},
        {"Escape", forms::kKeyEscape, false, true, false, false},
        {"Escape where it does not cancel", forms::kKeyEscape, false, false, true, false},
        {"another key", 'A', false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlagDialog dialog(&tree_);
        dialog.EscapeCancels(c.escapeCancels);
        Show(dialog);
        dialog.name.SetText(u"Keyed");
        dialog.Key(c.key, c.onCancel);
        EXPECT_EQ(dialog.IsOpen(), c.open);
        EXPECT_EQ(HasFlagModel(u"Keyed"), c.made);
        // Each row types the same name, so a flag model left by the first would make the rows that
        // expect none fail.
        com::Ptr<cvo::ICvFlagModel> made;
        workspace_->GetFlagModel(u"Keyed", made.Put());
        if (made) made->Delete();
    }
}

TEST_F(FrameTest, WithoutASessionTheErrorBoxSaysSo) {
    FlagDialog dialog(&tree_);
    // Load() is called directly, without Open() or Show(), so the dialog has neither container nor
    // session. Loading still works; the failure comes when OnOk asks for the builder, and the
    // dialog stays open.
    dialog.Load();
    dialog.name.SetText(u"Alarm");
    dialog.Ok();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Session not open"}));
    EXPECT_TRUE(dialog.IsOpen());
}

} // namespace
} // namespace vesk::designer::dialogs::testing
