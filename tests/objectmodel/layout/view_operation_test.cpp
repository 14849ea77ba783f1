/*
 * Creates layout commands by class name from a registry filled afresh for each test, then checks
 * when they are enabled, how a numeric text changes the operation they run, and what running one
 * does to the drawn network. Enabling depends on the session, the current view and the selection,
 * so the tests change these step by step on the same command objects. The last test covers the
 * whole registry, including the layout commands that are not view operations.
 */
#include "commands/layout/register_layout_commands.h"
#include "commands/layout/view_operation_commands.h"
#include "layout_fixture.h"
#include "platform/text/utf.h"
#include "session/class_registry.h"

namespace vesk::objectmodel::commands::testing {
namespace {

class ViewOperationTest : public LayoutFixture {
  protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        RegisterLayoutCommands(registry_);
    }
    // The record's object is taken as a Command first and then cast dynamically, so a registered
    // class that is no view operation comes out as null instead of a wrongly typed pointer.
    std::shared_ptr<ViewOperationCommand> Create(std::u16string_view name) {
        const ClassRecord* record = registry_.Find(name);
        EXPECT_NE(record, nullptr);
        auto command = std::static_pointer_cast<Command>(record->create());
        return std::dynamic_pointer_cast<ViewOperationCommand>(command);
    }
    ClassRegistry registry_;
};

TEST_F(ViewOperationTest, EnableRulesFollowTheSelection) {
    void* a = Node(0, 0);
    void* b = Node(10, 0);
    void* c = Node(20, 0);
    void* ab = Link(a, b);
    Link(b, c);
    Draw();
    const auto collapse = Create(u"CVGCommandCollapse");
    const auto collapseTree = Create(u"CVGCommandCollapseTree");
    const auto expand = Create(u"CVGCommandExpand");
    const auto tree = Create(u"CVGCommandTreeLeftRight");
    EXPECT_TRUE(tree->IsEnabled());
    EXPECT_FALSE(collapse->IsEnabled());
    // Only a link: any type counts for a collapse, only nodes for a subtree collapse.
    Select({ab});
    EXPECT_TRUE(collapse->IsEnabled());
    EXPECT_FALSE(collapseTree->IsEnabled());
    Select({a});
    EXPECT_FALSE(collapseTree->IsEnabled());
    // Select added a to the link already selected. With ab taken out only the node remains, and
    // the subtree collapse becomes possible.
    FUnselectObject(ab, nullptr);
    EXPECT_TRUE(collapseTree->IsEnabled());
    // Expanding needs a collapse node among the selected nodes, wherever it is.
    EXPECT_FALSE(expand->IsEnabled());
    // The list only hands b and c to the compaction node and is deleted once that node exists.
    FObjectList* folded = MakeList({b, c});
    void* compaction = FCreateCompactionNode(15.0, 5.0, folded, 0);
    FDeleteList(folded);
    ASSERT_NE(compaction, nullptr);
    Draw();
    Select({compaction});
    EXPECT_TRUE(expand->IsEnabled());
    // No view, or no session: nothing is enabled.
    sessionOpen_ = false;
    EXPECT_FALSE(tree->IsEnabled());
    // Reopened so that the next refusal can only come from the unknown view name.
    sessionOpen_ = true;
    ContextStore::GetInstance().SetValue(u"CVG_ViewName", u"no such view");
    EXPECT_FALSE(tree->IsEnabled());
}

TEST_F(ViewOperationTest, EachNameRunsItsOperationAndAnsweredTexts) {
    const auto top = Create(u"CVGCommandTreeTopBottom");
    EXPECT_EQ(top->GetCommandText(), u"CVGCommandTreeTopBottom");
    // The class name gives the starting code, 1 here; a text accepted by Initialize replaces it.
    EXPECT_EQ(top->Code(), 1);
    EXPECT_TRUE(top->Initialize(u"3"));
    EXPECT_EQ(top->Code(), 3);
    // Deleting the selection, codes outside the dispatcher and other texts are refused.
    for (const char16_t* text : {u"20", u"25", u"-1", u"three", u"3x"})
        EXPECT_FALSE(top->Initialize(text)) << text::ToUtf8(text);
    // A refused text leaves the last accepted code in place.
    EXPECT_EQ(top->Code(), 3);
    const auto remove = Create(u"CVGCommandRemoveLinkPoints");
    EXPECT_EQ(remove->GetToolTipText(), u"Remove Link Points");
    EXPECT_EQ(remove->GetStatusText(), u"Remove all link points of the selected links");

    // A link with a single point at (5, 5). The test selects nothing before running the command,
    // and the point is still expected to go.
    void* link =
        FCreateLink(FOriginNode, Node(0, 0), FExtremityNode, Node(10, 0), FLinkPoint, 5.0, 5.0, 0);
    Draw();
    remove->Execute();
    EXPECT_EQ(FGetNumberOfLinkPoints(link), 0);
    EXPECT_EQ(modified_, std::vector<std::u16string>{kViewName});
}

TEST_F(ViewOperationTest, EveryClassIsRegisteredByItsName) {
    // Ten classes stand outside the view operations. A new entry in ViewOperations() raises the
    // expected size by itself, while another kind of layout command means changing the 10.
    EXPECT_EQ(registry_.Size(), 10u + ViewOperations().size());
    for (const char16_t* name :
         {u"CVGCommandBuildTree", u"CVGCommandIncrementalTree", u"CVGCommandDispatchNodes",
          u"CVGCommandEquiDispatch", u"CVGCommandMagnetic", u"CVGCommandSetMagneticGrid",
          u"CVGCommandInitialPosition", u"CVGCommandSeparateOverlappingLink", u"CVGCommandRotate",
          u"CVGCommandSymmetry", u"CVGCommandTreeRightLeft", u"CVGCommandByPassNode"}) {
        const ClassRecord* record = registry_.Find(name);
        ASSERT_NE(record, nullptr) << text::ToUtf8(name);
        const auto command = std::dynamic_pointer_cast<CommandSurface>(
            std::static_pointer_cast<Command>(record->create()));
        ASSERT_NE(command, nullptr);
        // Some commands may write parameters after their name, so only the leading part, as long
        // as the registered name, is compared.
        EXPECT_EQ(command->GetCommandText().substr(0, record->name.size()), record->name);
    }
}

} // namespace
} // namespace vesk::objectmodel::commands::testing
