/*
 * Runs the view commands as a host would: a command is built, initialised from its parameter text,
 * asked whether it is enabled and executed. The commands find their view and net through two names
 * in the shared context store, so changing those names redirects even a command that already
 * exists. Results are read from three places: the engine's own state, the fixture's log of what
 * the document was told, and a scripted user interface that records dialogs.
 */
#include "view_objects_fixture.h"

#include "commands/engine_view.h"
#include "commands/views/fit_commands.h"
#include "commands/views/view_command_hooks.h"
#include "platform/win/scripted_ui.h"
#include "session/event_table.h"

namespace vesk::objectmodel::views::testing {
namespace {

using commands::OnViewCommand;

class ViewCommandsTest : public ViewObjectsTest {
  protected:
    // The base set-up has to run first, because the view name and document key stored here belong
    // to its fixture.
    void SetUp() override {
        ViewObjectsTest::SetUp();
        SetContext(u"CVG_ViewName", viewName_);
        SetContext(u"CVG_NetName", DocumentNetName(document_.key));
    }
    // The hooks are global and may hold references to a test's local variables, so they are
    // emptied before the next test can call them.
    void TearDown() override {
        commands::SetViewCommandHooks({});
        ViewObjectsTest::TearDown();
    }
    static void SetContext(std::u16string_view key, std::u16string_view value) {
        ContextStore::GetInstance().SetValue(key, value);
    }
    // A net no document owns, shown in a window of the engine's own.
    void* LooseView() {
        // The node is created without naming a net, so the new net has to be made current first.
        // Space and net share the name "loose", which is what a test puts into the context to
        // direct commands here.
        void* net = FCreateNet(FObjectName, u"loose", 0);
        const int window = FCreateWindow(0, FVeskWindow, 0, 0, 201, 201, 0);
        void* space = FCreateSpace(0, 100, 0, 100, FWindowNumber, window, FObjectName, u"loose", 0);
        FAssociateNetWithSpace(net, space);
        FSetCurrentNet(net);
        FCreateNode(50.0, 50.0, FObjectName, u"L", 0);
        FDisplayNet(nullptr, space, 0);
        return net;
    }
    // The list from the engine is owned by the wrapper and freed on return. A null list counts as
    // no objects.
    static int ObjectCount(void* net) {
        commands::OwnedList all(FGetObjectsInNetByType(net, -1));
        return all ? all->count : 0;
    }
    // Looks only at the directory itself, not at its subdirectories, and matches the extension in
    // lower case.
    static std::vector<std::filesystem::path> Pdfs(const std::filesystem::path& dir) {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".pdf") found.push_back(entry.path());
        return found;
    }
};

// Reading stops at the first character that does not fit a number: "12x" gives 12, "-3" gives -3,
// and "abc" or an empty text gives 0. Initialize returns true for all of them, so bad text is not
// reported.
TEST_F(ViewCommandsTest, OnViewReadsItsCodeAsADecimalNumber) {
    struct Case {
        std::u16string_view text;
        int code;
    };
    for (const Case& c :
         {Case{u"", 0}, Case{u"21", 21}, Case{u"abc", 0}, Case{u"12x", 12}, Case{u"-3", -3}}) {
        OnViewCommand command;
        EXPECT_TRUE(command.Initialize(c.text));
        EXPECT_EQ(command.Code(), c.code) << Utf8(c.text);
    }
    OnViewCommand command;
    command.Initialize(u"16");
    // The parameter is appended to the command's name after a "#"; a command without a parameter
    // has the bare name.
    EXPECT_EQ(command.GetCommandText(), u"CVGCommandOnView#16");
    EXPECT_EQ(commands::DeleteCommand().GetCommandText(), u"CVGCommandDelete");
}

TEST_F(ViewCommandsTest, OperationsThatChangeTheNetMarkTheDocument) {
    struct Case {
        std::u16string_view code;
        bool modified;
    };
    for (const Case& c : {Case{u"21", false}, Case{u"15", false}, Case{u"16", true}}) {
        // Emptied for each code, so an entry left by one operation cannot count for the next. Of
        // the three codes only 16 logs the change.
        log_.clear();
        OnViewCommand command;
        command.Initialize(c.code);
        command.Execute();
        EXPECT_EQ(log_ == std::vector<std::string>{"modified North"}, c.modified) << Utf8(c.code);
    }
}

TEST_F(ViewCommandsTest, TheSelectionOfADocumentIsNeverDeletedByTheView) {
    FSelectObject(nodes_[u"A"], Space());
    commands::DeleteCommand remove;
    // The document's node is protected on both paths: the delete command is disabled, and
    // operation 20 runs without removing anything, so both nodes remain and nothing is logged.
    EXPECT_FALSE(remove.IsEnabled());
    OnViewCommand command;
    command.Initialize(u"20");
    command.Execute();
    EXPECT_EQ(ObjectCount(Net()), 2);
    EXPECT_TRUE(log_.empty());

    void* loose = LooseView();
    FSelectObject(FGetObjectByName(2006, u"L"), nullptr);
    // Both names have to change, as view and net are looked up separately. The same command
    // object, disabled a moment ago, is then enabled, which shows that it reads the context when
    // asked and not when built.
    SetContext(u"CVG_ViewName", u"loose");
    SetContext(u"CVG_NetName", u"loose");
    EXPECT_TRUE(remove.IsEnabled());
    remove.Execute();
    EXPECT_EQ(ObjectCount(loose), 0);
}

TEST_F(ViewCommandsTest, RepaintAndTileTexts) {
    struct Repaint {
        std::u16string_view parameter;
        std::u16string_view text;
    };
    // Parameters are brought to one spelling: the engine's name and a lower-case variant both
    // become cvRedrawChange, and an unknown word falls back to cvRedrawAll.
    for (const Repaint& c : {Repaint{u"F_NO_REDRAW", u"CVGCommandRepaint#cvRedrawChange"},
                             Repaint{u"cvredrawchange", u"CVGCommandRepaint#cvRedrawChange"},
                             Repaint{u"cvRedrawAll", u"CVGCommandRepaint#cvRedrawAll"},
                             Repaint{u"anything", u"CVGCommandRepaint#cvRedrawAll"}}) {
        commands::RepaintCommand command;
        EXPECT_TRUE(command.Initialize(c.parameter));
        EXPECT_EQ(command.GetCommandText(), c.text);
        command.Execute();
    }
    struct Tile {
        std::u16string_view parameter;
        std::u16string_view text;
        std::u16string_view toolTip;
    };
    // An unknown word falls back to horizontal tiling. Unsetting the tile area is a valid choice
    // without a tool tip, so an empty tip does not mean that the parameter was rejected.
    for (const Tile& c : {
             Tile{u"tile_vertically", u"CVGCommandTileWindows#cvTileVertically",
                  u"Tile Views Vertically"},
             Tile{u"cvTileCascade", u"CVGCommandTileWindows#cvTileCascade", u"Cascade Views"},
             Tile{u"cvUnsetTileArea", u"CVGCommandTileWindows#cvUnsetTileArea", u""},
             Tile{u"sideways", u"CVGCommandTileWindows#cvTileHorizontally",
                  u"Tile Views Horizontally"},
         }) {
        commands::TileWindowsCommand command;
        EXPECT_TRUE(command.Initialize(c.parameter));
        EXPECT_EQ(command.GetCommandText(), c.text);
        EXPECT_EQ(command.GetToolTipText(), c.toolTip);
        EXPECT_TRUE(command.IsEnabled());
    }
}

TEST_F(ViewCommandsTest, FitAllLeavesHiddenObjectsOut) {
    void* far = AddNode(u"far", 1000, 1000);
    // Shown, the far node is framed with the rest; hidden, it is left out.
    for (const int visible : {1, 0}) {
        SCOPED_TRACE(visible != 0 ? "shown" : "hidden");
        FSetObjectAttribute(far, FVisibility, visible, 0);
        commands::FitAllCommand().Execute();
        // The four values are left, bottom, right and top of the visible area.
        const auto shown = Shown();
        EXPECT_LT(shown[0], 20);
        EXPECT_LT(shown[1], 20);
        if (visible != 0) {
            EXPECT_GT(shown[2], 1000);
            EXPECT_GT(shown[3], 1000);
        } else {
            // 500 lies well between the near nodes and the far one at 1000. The hidden round runs
            // second, so the command also has to shrink the frame that the first round widened.
            EXPECT_LT(shown[2], 500);
            EXPECT_LT(shown[3], 500);
        }
        EXPECT_GT(shown[3], 60);
    }
}

// A label reaching past its node is shown whole, and only labels shown count: a hidden object's
// label stays out as the object does.
TEST_F(ViewCommandsTest, FitAllShowsEveryLabelWhole) {
    void* name = FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 3, FObjectName, u"label",
                                 FLabelDisplayMode, F_PROPERTY_VALUE, FTextSize, 8.0, 0);
    ASSERT_NE(name, nullptr);
    // The long text makes B's label reach well beyond the node, so a frame computed from node
    // positions alone would cut it off.
    FSetPropertyValue(name, nodes_[u"B"], u"Pumping station (300 m3)");
    FSetPropertyValue(name, nodes_[u"A"], u"A");
    void* far = AddNode(u"far", 1000, 1000);
    FSetPropertyValue(name, far, u"far away");
    FSetObjectAttribute(far, FVisibility, 0, 0);
    // The labels were given their texts after the view was opened, so the net is displayed again
    // before they are measured.
    FDisplayNet(Net(), Space(), 0);
    ASSERT_EQ(FErrorCode, 0);
    // From the view as opened, and from a view zoomed in far on the other node.
    for (const bool zoomedIn : {false, true}) {
        SCOPED_TRACE(zoomedIn ? "zoomed in" : "as opened");
        // Narrows the view to 4 by 4 units around (20, 20), so that B and its label start outside
        // the frame.
        if (zoomedIn) FZoomIn(Space(), 18.0, 22.0, 18.0, 22.0, 0);
        commands::FitAllCommand().Execute();
        EXPECT_EQ(FErrorCode, 0) << "a label asked for that is not there";
        std::array<double, 8> box{};
        // The box holds four corners as x, y pairs, which is why the loop below advances by two
        // and prints half the index as the corner number.
        ASSERT_EQ(FGetLabelBoundingBox(Space(), nodes_[u"B"], name, box.data()), 1);
        const auto shown = Shown();
        for (std::size_t i = 0; i < box.size(); i += 2) {
            EXPECT_GE(box[i], shown[0]) << "corner " << i / 2;
            EXPECT_LE(box[i], shown[2]) << "corner " << i / 2;
            EXPECT_GE(box[i + 1], shown[1]) << "corner " << i / 2;
            EXPECT_LE(box[i + 1], shown[3]) << "corner " << i / 2;
        }
        EXPECT_LT(shown[2], 500) << "the hidden node's label";
    }
}

TEST_F(ViewCommandsTest, FitFramesTheSelection) {
    commands::FitCommand fit;
    EXPECT_FALSE(fit.IsEnabled());
    FSelectObject(nodes_[u"B"], Space());
    EXPECT_TRUE(fit.IsEnabled());
    // Only B is selected, so the frame contains its height of 60 while its left edge lies beyond
    // 20: the other node is not brought in.
    fit.Execute();
    const auto shown = Shown();
    EXPECT_LT(shown[1], 60);
    EXPECT_GT(shown[3], 60);
    EXPECT_GT(shown[0], 20);
}

TEST_F(ViewCommandsTest, PrintLeavesTheJobToTheHostOrABehaviour) {
    win::ScriptedUi ui;
    bool hostPrints = true;
    commands::ViewCommandHooks hooks;
    // Execute goes on only when this returns true; on false it ends without a dialog. The flag is
    // captured by reference, so changing it later switches the answer without installing the hook
    // again.
    hooks.isPrintMadeByHost = [&](const commands::DocumentRef&, std::u16string_view) {
        return !hostPrints;
    };
    commands::SetViewCommandHooks(std::move(hooks));
    commands::PrintCommand print;
    print.Execute();
    EXPECT_TRUE(ui.Calls().empty());

    struct Overriding : Command {
        void Execute() override { ++*runs; }
        int* runs = nullptr;
    };
    hostPrints = false;
    int runs = 0;
    auto behaviour = std::make_shared<Overriding>();
    behaviour->runs = &runs;
    // A command bound to this event for Plan runs in place of the print dialog: it is executed
    // once, and the scripted interface still records no call.
    Session::GetInstance().Events().BindCommand(u"OnOverridePrintDocument", 1, u"Plan", behaviour);
    print.Execute();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ui.Calls().empty());

    // Unbound so that the next print gets past the behaviour and reaches the dialog.
    Session::GetInstance().Events().ClearCommand(u"OnOverridePrintDocument", 1, u"Plan");
    // The answer has to be queued before Execute, which asks for it while running. Accepted, the
    // dialog leads to exactly one PDF in the test directory.
    ui.AnswerPrint(win::PrintDialogResult{});
    print.Execute();
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(Pdfs(dir_).size(), 1u);
}

TEST_F(ViewCommandsTest, UnselectAllTellsTheDocumentsViews) {
    commands::UnselectAllCommand command;
    EXPECT_FALSE(command.IsEnabled());
    FSelectObject(nodes_[u"A"], Space());
    EXPECT_TRUE(command.IsEnabled());
    command.Execute();
    // The log holds a single entry with the view's name: clearing the selection is announced, but
    // the document is not marked as modified.
    EXPECT_EQ(log_, std::vector<std::string>{"selection " + Utf8(viewName_)});
    EXPECT_FALSE(command.IsEnabled());
}

} // namespace
} // namespace vesk::objectmodel::views::testing
