// Container and run-on-all-views commands.
#include "commands/interactor.h"
#include "commands/list_commands.h"
#include "recording_command.h"
#include "view_fixture.h"

#include "../session/trace_recorder.h"

namespace vesk::objectmodel::commands {
namespace {

using testing::Log;
using Strings = std::vector<std::u16string>;

using ListCommandTest = testing::ViewTest;

// Builds container and on-all-views commands from command text, runs them and compares the lines
// their Rec commands write to Log(). A container splits its text at "&&", skips empty parts, trims
// spaces and keeps the order, so the text below gives three commands, the middle one without a
// name. An on-all-views command holds one inner command and runs it with CVG_ViewName set to each
// view in turn. The later tests cover refused text and views that the engine has already dropped.
TEST_F(ListCommandTest, ContainerRunsItsCommandsInOrderAndPassesEventsOn) {
    ContainerCommand container;
    ASSERT_TRUE(container.Initialize(u"Rec#one&&&&  Rec  &&Rec#two"));
    EXPECT_EQ(container.Size(), 3u);
    container.Execute();
    container.ExecuteEvent(0, u"Pump", u"P1", u"LeftClick");
    EXPECT_EQ(Log(), (Strings{u"one Execute ", u" Execute ", u"two Execute ",
                              u"one Event 0/Pump/P1/LeftClick", u" Event 0/Pump/P1/LeftClick",
                              u"two Event 0/Pump/P1/LeftClick"}));
    Log().clear();
    container.OnTypeRenamed(0, u"Pump", u"Valve");
    EXPECT_EQ(Log().size(), 3u);
}

TEST_F(ListCommandTest, ContainerTextReadsBackIntoTheSameList) {
    ContainerCommand container;
    // VISIBILITY is written back under its full name, so the comparison is between the first
    // output and the second, not with this input.
    ASSERT_TRUE(container.Initialize(u"Rec#a&&CVGCommandOnLegendEntry#VISIBILITY"));
    const std::u16string text = container.GetCommandText();
    EXPECT_EQ(text, u"CVGCommandContainer#\\ \n      Rec#a&&\\ \n      "
                    u"CVGCommandOnLegendEntry#cvGraphicTypeVisibility");
    // Initialize takes only the part after the class name, so the prefix is split off first. The
    // line breaks and backslashes between items must be ignored on reading, or the second text
    // would differ.
    const CommandText split = SplitCommandText(text);
    ContainerCommand again;
    ASSERT_TRUE(again.Initialize(split.parameters));
    EXPECT_EQ(again.GetCommandText(), text);
}

TEST_F(ListCommandTest, ContainerStopsAtTheFirstBadItemAndKeepsWhatItRead) {
    // Items before the bad one stay and those after it are not read. "Rec#a&&NoSuchCommand&&Rec#b"
    // fails yet keeps one command. The same holds for an item without a class name and for a
    // command that refuses its own text.
    const struct {
        std::u16string_view text;
        std::size_t kept;
    } cases[] = {
        {u"Rec#a&&NoSuchCommand&&Rec#b", 1},
        {u"Rec#a&&#param&&Rec#b", 1},
        {u"Rec#a&&Rec#refuse&&Rec#b", 1},
        {u"CVGCommandBuildTree", 0}, // known, but nothing builds it here
        {u"CVGCommand", 0},
    };
    for (const auto& c : cases) {
        ContainerCommand container;
        EXPECT_FALSE(container.Initialize(c.text)) << text::ToUtf8(c.text);
        EXPECT_EQ(container.Size(), c.kept) << text::ToUtf8(c.text);
    }
}

TEST_F(ListCommandTest, OnAllViewsRunsOncePerViewAndLeavesTheContextAsItWas) {
    const testing::ShownView& a = OpenDocument(u"Doc", u"A");
    const testing::ShownView& b = OpenDocument(u"Doc", u"B");
    // "before" is no view's name, so finding it afterwards proves that the old value was put back
    // and not just left at the last view.
    SetContext(u"CVG_ViewName", u"before");
    SetContext(u"CVG_ObjectName", u"kept");
    OnAllViewsCommand all;
    ASSERT_TRUE(all.Initialize(u"Rec#x"));
    all.Execute();
    // Rec logs the view name it finds in the context, which shows that the name was switched
    // before each run.
    EXPECT_EQ(Log(), (Strings{u"x Execute " + a.name, u"x Execute " + b.name}));
    EXPECT_EQ(Context(u"CVG_ViewName"), u"before");
    EXPECT_EQ(Context(u"CVG_ObjectName"), u"kept");
    EXPECT_EQ(all.GetCommandText(), u"CVGCommandOnAllViews#Rec#x");
}

TEST_F(ListCommandTest, OnAllViewsRefusesWhatIsNoCommand) {
    objectmodel::testing::TraceRecorder traces;
    OnAllViewsCommand all;
    // Empty text is accepted and leaves no trace, so the single line counted below comes from the
    // unknown class.
    EXPECT_TRUE(all.Initialize(u""));
    EXPECT_FALSE(all.Initialize(u"Nothing#1"));
    ASSERT_EQ(traces.Lines().size(), 1u);
    EXPECT_EQ(traces.Lines()[0].text, u"Class Nothing is not a valid Command Class");
    EXPECT_FALSE(all.Initialize(u"Rec#refuse"));
    all.Execute(); // holds a command that refused its text: still runs, no view, nothing
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace vesk::objectmodel::commands

namespace vesk::objectmodel::commands {
namespace {

// The view-window map may still name a view whose space the engine has
// dropped: every command skips it.
TEST_F(ListCommandTest, CommandsOnAClosedViewDoNothing) {
    const testing::ShownView& kept = OpenDocument(u"Doc", u"A");
    const testing::ShownView& closed = OpenDocument(u"Doc", u"B");
    // The space and window are deleted straight through the engine, not by closing the view, so
    // the view's name stays known while nothing stands behind it.
    FDeleteSpace(closed.space);
    FDeleteWindow(closed.window);

    OnAllViewsCommand all;
    ASSERT_TRUE(all.Initialize(u"CVGCommandLegend"));
    all.Execute();
    // The dropped view must not stop the loop: the remaining one still gets its legend.
    EXPECT_TRUE(FIsLegendVisible(kept.space));

    ClassRegistry& classes = Session::GetInstance().Classes();
    for (std::u16string_view name :
         {u"CVGCommandLegend", u"CVGCommandSetPanMode", u"CVGCommandOnLegendEntry"}) {
        // Set again for each command, so that every one starts with the dropped view as its
        // target.
        SetContext(u"CVG_ViewName", closed.name);
        CreatedCommand made = CreateCommand(classes, name, u"");
        ASSERT_EQ(made.status, CreateStatus::Created);
        EXPECT_FALSE(made.command->IsChecked()) << text::ToUtf8(name);
        made.command->Execute();
    }
    EXPECT_EQ(Context(u"CVG_ViewName"), closed.name);
    // The loop ran the pan mode command, and the mode is shared between tests, so select is put
    // back here.
    InstallInteractorMode(kModeSelect);
}

} // namespace
} // namespace vesk::objectmodel::commands
