/*
 * Runs title-block printing against an in-memory world that writes each host call to world_.log
 * and each property's state at print time to world_.atPrint. The fixture registers two blocks,
 * Standard with a symbol and three attributes and Bare with just a title attribute, and the tests
 * print them by name or through a scripted set-up dialog. The checks then compare the log line by
 * line, so the order of calls is part of what is tested. The date source, the language and the
 * dialog presenter live outside the fixture, which is why each one is put back after use.
 */
#include "errors/component_error.h"
#include "errors/tool_strings.h"
#include "platform/win/scripted_ui.h"
#include "print/document_values.h"
#include "print/print.h"
#include "print/print_steps.h"
#include "print_fakes.h"

#include <gtest/gtest.h>

namespace vesk::tools {
namespace {

using testing::Log;
using testing::Utf8;
using testing::World;

// The paper's proportions turn the display height into a width, the larger of that and the display
// width counts, and the size multiplies it. For 10 x 20 on a 2 x 1 page, 20 high becomes 40 wide,
// 40 beats 10, and 40 * 0.25 gives 10. For 50 x 20 on the same page the width of 50 beats 40.
TEST(PrintGeometryTest, TitleBlockScalingFollowsTheTallerSide) {
    const struct {
        double width, height, printableWidth, printableHeight, size, scaling;
    } cases[] = {
        {10, 20, 1, 1, 1, 20}, // taller than the square page: its height counts
        {10, 20, 1, 1, 0.5, 10},  {30, 20, 1, 1, 1, 30}, // wider: its width
        {10, 20, 2, 1, 0.25, 10},                        // landscape page: 20 high spans 40 wide
        {50, 20, 2, 1, 1, 50},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(
            TitleBlockScaling(0, c.height, c.width, 0, c.printableWidth, c.printableHeight, c.size),
            c.scaling)
            << c.width << " x " << c.height;
}

class PrintTest : public ::testing::Test {
  protected:
    PrintTest() {
        // A fixed date makes the text of DATE predictable; the destructor removes it so that it
        // does not reach other tests.
        SetTodayForTesting([] { return std::u16string(u"15/12/2026"); });
        print_->Initialize(world_.workspace);
        auto block = com::Make<TitleBlock>();
        block->name = u"Standard";
        block->cgmName = u"a4frame";
        // The attribute named here supplies the title of the print, which is how the document's
        // name 'North' gets into the log.
        block->titleAttribut = u"CVG_DOCUMENTNAME";
        block->size = 0.5;
        block->position = 34;
        AddAttribut(*block, 3, u"DATE", 0.015);
        // This attribute alone brings its own value; DATE and CVG_DOCUMENTNAME are left unset, so
        // the print fills them from the document.
        AddAttribut(*block, 4, u"NUMBER", 0.02).value = com::Variant(u"A-17");
        AddAttribut(*block, 5, u"CVG_DOCUMENTNAME", 0.01);
        EXPECT_EQ(print_->AddTitleBlock(block), com::S_OK);
        auto bare = com::Make<TitleBlock>();
        bare->name = u"Bare";
        bare->titleAttribut = u"DATE";
        EXPECT_EQ(print_->AddTitleBlock(bare), com::S_OK);
    }
    ~PrintTest() override { SetTodayForTesting(nullptr); }

    // Returns a reference into the block: the local pointer is gone on return, so the reference is
    // good only while the block holds the attribute.
    static TitleBlockAttribut& AddAttribut(TitleBlock& block, std::int16_t port,
                                           std::u16string name, double size) {
        auto a = com::Make<TitleBlockAttribut>();
        a->numPort = port;
        a->attName = std::move(name);
        a->textSize = size;
        block.AddAttribut(a);
        return *a;
    }

    // Declared first and so destroyed last: print_ is given this world's workspace and must not
    // outlive it.
    World world_;
    com::Ptr<Print> print_ = com::Make<Print>();
    win::ScriptedUi ui_;
};

TEST_F(PrintTest, PrintsTheBlockAndTakesEverythingAwayAgain) {
    // The model already has a property of one attribute's name: it stays, as it was.
    auto type = world_.AddType(u"TITLEBLOCK");
    auto own = com::Make<testing::FakeProperty>(world_, u"DATE");
    own->effects[1010] = com::Variant(0.5);
    type->properties[u"DATE"] = own;

    // The lower-case name still finds the block, and the drawing takes the block's own spelling,
    // Standard.
    ASSERT_EQ(print_->PrintDirect(u"standard", nullptr), com::S_OK);
    // DATE is neither created nor deleted here because the type already has it. The clean-up comes
    // after the print and removes just the properties this print made, then the drawing.
    EXPECT_EQ(world_.log, (Log{"associate Plan with TITLEBLOCK", "create drawing Standard",
                               "create property NUMBER", "create property CVG_DOCUMENTNAME",
                               "print with Standard at 34 scaling 10 symbol a4frame 'North'",
                               "delete property NUMBER", "delete property CVG_DOCUMENTNAME",
                               "undisplay Standard with redraw", "remove Standard"}));
    // Display 10 x 20 on a square page, size 0.5: scaling 10; label scaling 2: ratio 5.
    EXPECT_EQ(world_.atPrint[u"DATE"], "0.075 port 3 value 15/12/2026");
    // Text sizes are multiplied by the ratio of 5: 0.02 becomes 0.1 here, 0.015 became 0.075 for
    // DATE, and 0.01 becomes 0.05 below.
    EXPECT_EQ(world_.atPrint[u"NUMBER"], "0.1 port 4 value A-17");
    EXPECT_EQ(world_.atPrint[u"CVG_DOCUMENTNAME"], "0.05 port 5 value North");
    ASSERT_EQ(type->properties.size(), 1u);
    // The print put a size, a port and a value on this borrowed property; one remaining effect
    // shows that they were taken off again and 0.5 was restored.
    EXPECT_EQ(own->effects.size(), 1u);
    EXPECT_EQ(testing::Show(own->effects[1010]), "0.5");
    EXPECT_FALSE(world_.document->modified);
    EXPECT_TRUE(ui_.Calls().empty());

    // A second print of the same block finds its name free again.
    world_.log.clear();
    // Starting from true shows that the flag is put back to its earlier state and not simply
    // cleared.
    world_.document->modified = true;
    ASSERT_EQ(print_->PrintDirect(u"Standard", nullptr), com::S_OK);
    EXPECT_EQ(world_.log[1], "create drawing Standard");
    EXPECT_TRUE(ui_.Calls().empty());
    EXPECT_TRUE(world_.document->modified);
}

TEST_F(PrintTest, AFailedPrintIsReportedAndLeavesNothingBehind) {
    world_.view->failPrint = true;
    // A failure while printing is shown to the user in a message and the call still returns S_OK,
    // so a caller cannot detect it from the result.
    ASSERT_EQ(print_->PrintDirect(u"Standard", nullptr), com::S_OK);
    ASSERT_EQ(ui_.Calls().size(), 1u);
    EXPECT_EQ(ui_.Calls()[0].caption, u"CvToolsComp V2.3");
    EXPECT_EQ(ui_.Calls()[0].text, u"Class CvPrint::PrintDirect\nPrinter not ready");
    // The type made for the print stays, but the three properties created on it are gone.
    EXPECT_TRUE(world_.types[u"TITLEBLOCK"]->properties.empty());
    EXPECT_TRUE(world_.document->drawings.empty());
    EXPECT_FALSE(world_.document->modified);

    // A label scaling of 0 cannot give a ratio: reported, nothing printed, nothing left.
    world_.view->failPrint = false;
    world_.view->labelScaling = 0;
    ui_.ClearCalls();
    world_.log.clear();
    ASSERT_EQ(print_->PrintDirect(u"Standard", nullptr), com::S_OK);
    ASSERT_EQ(ui_.Calls().size(), 1u);
    EXPECT_EQ(ui_.Calls()[0].text, u"Class CvPrint::PrintDirect\nDivision by zero");
    // The drawing already existed when the ratio failed, so the error path has to remove it too.
    EXPECT_EQ(world_.log.back(), "remove Standard");
    EXPECT_TRUE(world_.document->drawings.empty());
}

// Both plain prints skip the drawing and the type altogether. Without a block the title is the one
// from PutTitle; Bare has no symbol but does have a title attribute, so its date replaces
// 'Fallback'.
TEST_F(PrintTest, PrintsWithoutSymbolOrBlock) {
    print_->PutTitle(u"Fallback");
    EXPECT_EQ(print_->PrintDirect(u"", nullptr), com::S_OK);
    EXPECT_EQ(print_->PrintDirect(u"Bare", nullptr), com::S_OK);
    EXPECT_EQ(world_.log, (Log{"print view 'Fallback'", "print view '15/12/2026'"}));
    const Language previous = SetLanguage(Language::English);
    // Unlike a failed print, an unknown name comes back as an error result with a description. The
    // language is fixed around it because the description is translated text.
    EXPECT_EQ(print_->PrintDirect(u"Other", nullptr), ComponentResult(1006));
    EXPECT_EQ(com::TakeErrorInfo()->description, u"TitleBlock not found");
    SetLanguage(previous);
    EXPECT_EQ(world_.log.size(), 2u);
    EXPECT_TRUE(world_.types.empty());
}

// Acts on the dialog as a user would, then prints or cancels.
struct ScriptedSetup final : SetupPresenter {
    // Installs itself and remembers the presenter it replaces, so nested instances must end in
    // reverse order of creation.
    ScriptedSetup() : previous(SetSetupPresenter(this)) {}
    ~ScriptedSetup() override { SetSetupPresenter(previous); }
    void Run(SetupDialog& dialog) override {
        ++shown;
        if (act) act(dialog);
    }
    std::function<void(SetupDialog&)> act;
    int shown = 0;
    SetupPresenter* previous;
};

TEST_F(PrintTest, SetupPrintsWithTheDialogsChoicesAndLaterPrintsKeepThem) {
    ScriptedSetup setup;
    setup.act = [](SetupDialog& d) {
        EXPECT_EQ(d.View().names, (std::vector<std::u16string>{u"Standard", u"Bare"}));
        EXPECT_EQ(d.View().titleText, u"North");
        d.TypeTitle(u"Plan of the north");
        // Fields count from 1, so field 2 is NUMBER, the attribute at index 1 in the block.
        d.TypeField(2, u"B-2");
        d.ClickPosition(0);
        d.ChooseSize(2);
        d.Print();
    };
    // A view of its own, twice as wide as the active one: its prints scale to 40.
    auto other = com::Make<testing::FakeView>(world_);
    // The width of 40 now exceeds the height, and the chosen size of 0.25 gives the scaling of 10
    // expected below. The active view would give 20 * 0.25 = 5, so the 10 proves which view was
    // printed.
    other->width = 40;
    ASSERT_EQ(print_->Setup(other), com::S_OK);
    EXPECT_NE(std::find(world_.log.begin(), world_.log.end(),
                        "print with Standard at 12 scaling 10 symbol a4frame 'Plan of the north'"),
              world_.log.end());
    EXPECT_EQ(world_.atPrint[u"NUMBER"], "0.1 port 4 value B-2");

    // Later prints by the host print the view of that set-up with the dialog's title, and no
    // longer fill empty zones from the document.
    world_.log.clear();
    print_->PutTitle(u"Host title");
    EXPECT_EQ(print_->PrintDirect(u"", nullptr), com::S_OK);
    EXPECT_EQ(world_.log, (Log{"print view 'Plan of the north'"}));
    // Items count from 0, so this is DATE, which the first test saw filled with today's date.
    print_->titleBlocks().Find(u"Standard")->Attributs().Items()[0]->value = com::Variant(u"");
    world_.log.clear();
    EXPECT_EQ(print_->PrintDirect(u"Standard", nullptr), com::S_OK);
    EXPECT_NE(std::find(world_.log.begin(), world_.log.end(),
                        "print with Standard at 12 scaling 10 symbol a4frame 'Plan of the north'"),
              world_.log.end());
    EXPECT_EQ(world_.atPrint[u"DATE"], "0.075 port 3 value ");
    // The dialog wrote B-2 into the block itself, so it survives into later prints.
    EXPECT_EQ(world_.atPrint[u"NUMBER"], "0.1 port 4 value B-2");

    // Cancel prints nothing.
    setup.act = [](SetupDialog& d) { d.Cancel(); };
    world_.log.clear();
    EXPECT_EQ(print_->Setup(nullptr), com::S_OK);
    EXPECT_TRUE(world_.log.empty());
    EXPECT_EQ(setup.shown, 2);

    auto bare = com::Make<Print>();
    const Language previous = SetLanguage(Language::English);
    // Setup needs the workspace that Initialize hands over; without it the call fails with 1004.
    EXPECT_EQ(bare->Setup(nullptr), ComponentResult(1004));
    EXPECT_EQ(com::TakeErrorInfo()->description, u"CvWorkspace not initialized");
    SetLanguage(previous);
}

// With no TITLEBLOCK type in the model, the first print makes one and sets its effects before
// anything else, and TitleBlockType then returns it.
TEST_F(PrintTest, ResolvesAndMakesTheTitleBlockType) {
    EXPECT_EQ(print_->PrintDirect(u"Standard", nullptr), com::S_OK);
    EXPECT_EQ(world_.log[0], "create type TITLEBLOCK class 2008 group");
    EXPECT_EQ(world_.log[1], "type effect 1185 TITLEBLOCK");
    EXPECT_EQ(world_.log[2], "type effect 1020 1");
    ASSERT_TRUE(print_->TitleBlockType());
}

} // namespace
} // namespace vesk::tools
