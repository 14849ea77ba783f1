// Interactor modes: their table, the tools they install and the commands
// that set them.
#include "commands/command_registry.h"
#include "commands/interactor.h"
#include "session/constant_names.h"
#include "view_fixture.h"

#include "../session/trace_recorder.h"

namespace vesk::objectmodel::commands {
namespace {

using testing::ShownView;
using testing::ViewTest;

// Checks that setting an interactor mode, directly or through a command, changes one shared
// current mode and gives the open views the matching tool. The helpers read the outcome back from
// the engine rather than from the module: the tool mask of a space, the event generation default
// and the zoom preference of a tool. Because the mode is shared and outlives a test, TearDown
// returns to select. The remaining tests cover mode names, command states and values outside the
// table.
class InteractorTest : public ViewTest {
  protected:
    void TearDown() override {
        InstallInteractorMode(kModeSelect);
        ViewTest::TearDown();
    }
    static int ToolOf(void* space) {
        // Installing answers the mask held before; put it back at once.
        const int mask = FSetDefaultEventProcedure(space, 0x2);
        FSetDefaultEventProcedure(space, mask);
        return mask;
    }
    static int Generation() {
        FEventParameter v{};
        FGetVeskDefault(FVeskEventGeneration, &v);
        return v.integer;
    }
    // Zero means that no preference was found. It is also the table's mark for tools without a
    // zoom setting, whose rows skip this check.
    static int ZoomPreference(int tool) {
        FEventParameter v{};
        return FGetEventProcedurePreference(tool, FZoomMode, &v) ? v.integer : 0;
    }
    // The registry is gone when this returns, so a command must not depend on it afterwards. A
    // helper that returns a value cannot use ASSERT, hence the EXPECT on the status.
    std::shared_ptr<Command> Make(std::u16string_view className, std::u16string_view text = u"") {
        ClassRegistry registry;
        RegisterCommandClasses(registry);
        CreatedCommand made = CreateCommand(registry, className, text);
        EXPECT_EQ(made.status, CreateStatus::Created);
        return made.command;
    }
};

TEST_F(InteractorTest, ModeCommandsInstallTheirToolOnEveryViewAndTheEventGeneration) {
    // Two views are open and no context view is set, so a mode applied to a single view would fail
    // here.
    const ShownView& a = OpenDocument(u"Doc", u"A");
    const ShownView& b = OpenDocument(u"Doc", u"B");
    // Modes 5 and 7 share tool 0x1000000 and differ only in the zoom preference, 2056 against
    // 2057. Modes 6 and 8 do the same with 0x2000000. Select stands last so that it really has
    // another mode to replace.
    struct Case {
        std::u16string_view className;
        int mode, tool, zoom, generation;
    } cases[] = {
        {u"CVGCommandSetPanMode", 3, 0x800000, 0, 16384},
        {u"CVGCommandSetMoveLabelMode", 4, 0x8000000, 0, 24576},
        {u"CVGCommandSetZoomInMode", 5, 0x1000000, 2056, 16384},
        {u"CVGCommandSetZoomInLMode", 7, 0x1000000, 2057, 16384},
        {u"CVGCommandSetZoomOutMode", 6, 0x2000000, 2056, 16384},
        {u"CVGCommandSetZoomOutLMode", 8, 0x2000000, 2057, 16384},
        {u"CVGCommandSetInteractor", 0, 0x2, 0, 24576},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.className));
        Make(c.className, u"cvModePan")->Execute(); // the parameter never changes the mode
        EXPECT_EQ(CurrentInteractorMode(), c.mode);
        EXPECT_EQ(ToolOf(a.space), c.tool);
        EXPECT_EQ(ToolOf(b.space), c.tool);
        EXPECT_EQ(Generation(), c.generation);
        if (c.zoom != 0) {
            EXPECT_EQ(ZoomPreference(c.tool), c.zoom);
        }
    }
}

TEST_F(InteractorTest, ViewsOpenedLaterTakeTheCurrentMode) {
    // Installing reaches only the views open at that moment, so a space created afterwards gets
    // its tool through ApplyInteractorModeToSpace.
    InstallInteractorMode(kModeMoveLabel);
    const ShownView& later = OpenDocument(u"Doc", u"Late");
    ApplyInteractorModeToSpace(later.space);
    EXPECT_EQ(ToolOf(later.space), 0x8000000);
}

TEST_F(InteractorTest, CheckedFollowsTheCurrentModeAndEnabledNeedsTheContextView) {
    const ShownView& v = OpenDocument(u"Doc", u"A");
    const auto pan = Make(u"CVGCommandSetPanMode");
    EXPECT_FALSE(pan->IsChecked());
    pan->Execute();
    EXPECT_TRUE(pan->IsChecked());
    Make(u"CVGCommandSetInteractor")->Execute();
    EXPECT_FALSE(pan->IsChecked());

    // The context names no view yet. The command is disabled although it has just run, because
    // Execute and IsChecked do not depend on the context view.
    EXPECT_FALSE(pan->IsEnabled());
    SetContext(u"CVG_ViewName", u"no such view");
    EXPECT_FALSE(pan->IsEnabled());
    SetContext(u"CVG_ViewName", v.name);
    EXPECT_TRUE(pan->IsEnabled());
    // The command outlives the session it was used in and must then answer false, even though its
    // view name had been valid.
    Session::GetInstance().CloseSession();
    EXPECT_FALSE(pan->IsEnabled());
}

TEST_F(InteractorTest, NamesConvertBothWaysAndUnknownOnesGiveSelect) {
    objectmodel::testing::TraceRecorder traces;
    // Names match without regard to case, and a known name leaves no trace line.
    EXPECT_EQ(objectmodel::InteractorModeFromName(u"CVDIGITLINK"), 10);
    EXPECT_EQ(objectmodel::InteractorModeFromName(u"cvModeEdit"), 2);
    EXPECT_TRUE(traces.Lines().empty());
    EXPECT_EQ(objectmodel::InteractorModeFromName(u"cvModeFly"), 0);
    ASSERT_EQ(traces.Lines().size(), 1u);
    EXPECT_EQ(traces.Lines()[0].text, u"string cvModeFly is not an interactor");
    EXPECT_EQ(InteractorModeName(12), u"cvDigitConnectedLink");
    // 12 still has a name of its own, while 13 and -1 lie outside the table and fall back to
    // select.
    EXPECT_EQ(InteractorModeName(13), u"cvModeSelect");
    EXPECT_EQ(InteractorModeName(-1), u"cvModeSelect");

    // This command writes its mode as a parameter. The pan command is tied to one mode, so its
    // text is the class name alone.
    EXPECT_EQ(Make(u"CVGCommandSetInteractor")->GetCommandText(),
              u"CVGCommandSetInteractor#cvModeSelect");
    EXPECT_EQ(Make(u"CVGCommandSetPanMode")->GetCommandText(), u"CVGCommandSetPanMode");
    EXPECT_EQ(Make(u"CVGCommandSetPanMode")->GetToolTipText(), u"Pan Mode");
}

TEST_F(InteractorTest, AValueOutsideTheTableIsOnlyStored) {
    const ShownView& v = OpenDocument(u"Doc", u"A");
    InstallInteractorMode(kModePan);
    InstallInteractorMode(40);
    EXPECT_EQ(CurrentInteractorMode(), 40);
    // The view keeps the pan tool, so the current mode and the installed tool can disagree after
    // such a value.
    EXPECT_EQ(ToolOf(v.space), 0x800000);
}

} // namespace
} // namespace vesk::objectmodel::commands
