/*
 * Checks the names offered to the behaviour editors, and which editor each row of the page gets.
 * The fixture fills an open session with types, associations, behaviours and a procedure set, and
 * the list tests compare what WorkspaceLists reads from it, joined by commas, so order counts as
 * well as content. The row test needs no session: it runs a table of level, command and label
 * through EditorFor.
 */
#include "designer/pages/behaviour/parameter_layouts.h"
#include "designer/pages/behaviour/workspace_lists.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

namespace vesk::designer::behaviour {
namespace {

using testing::A;

// An empty list gives an empty string. The comma depends on text already written, so an empty name
// at the front leaves no trace: an empty name followed by Pole joins as Pole.
std::string Join(const std::vector<Text>& names) {
    std::string out;
    for (const Text& name : names) {
        if (!out.empty()) out += ',';
        out += A(name);
    }
    return out;
}

class WorkspaceListsTest : public testing::SessionTest {
  protected:
    // The base constructor has already opened the session, so types can be created here. The order
    // of creation matters, as the tests expect the names back in that order.
    WorkspaceListsTest() {
        auto pole = GraphicType(u"Pole");
        auto pipe = GraphicType(u"Pipe", 2004);
        // Not a group, so it should appear among the graphic types but not among the types to
        // digitise.
        GraphicType(u"Label", 2006, false);
        auto cable = GraphicType(u"Cable", 2004);
        com::Ptr<cvo::ICvDocumentType> net, plan;
        EXPECT_EQ(builder_->CreateDocumentType(u"Net", nullptr, net.Put()), com::S_OK);
        EXPECT_EQ(builder_->CreateDocumentType(u"Plan", nullptr, plan.Put()), com::S_OK);
        com::Ptr<cvo::ICvAssociation> association;
        // Pole and Cable are let into Net and Pipe only into Plan, so that narrowing by document
        // type gives a visible difference.
        EXPECT_EQ(builder_->CreateAssociation(net.Get(), pole.Get(), association.Put()), com::S_OK);
        EXPECT_EQ(builder_->CreateAssociation(net.Get(), cable.Get(), association.Put()),
                  com::S_OK);
        EXPECT_EQ(builder_->CreateAssociation(plan.Get(), pipe.Get(), association.Put()),
                  com::S_OK);
        // LeftClick is bound twice, on two types, to show that the event is still listed once.
        Behavior(u"LeftClick", 0, u"Pole");
        Behavior(u"LeftClick", 0, u"Pipe");
        Behavior(u"RightClick", 0, u"Pole");
        EXPECT_EQ(workspace_->AddUserProcedures(nullptr, u"Plant.Tools"), com::S_OK);
    }
    // Initialised before the constructor's body runs, when the workspace has none of these types
    // yet. The tests therefore rely on the lists seeing what was added afterwards.
    WorkspaceLists lists{workspace_};
};

// The lists the editors offer, in the workspace's order: types by meta type, each event once,
// types to digitise of a group and of the behaviour's document type.
TEST_F(WorkspaceListsTest, ListsFollowTheWorkspace) {
    EXPECT_EQ(Join(lists.TypeNames(u"Graphic")), "Pole,Pipe,Label,Cable");
    EXPECT_EQ(Join(lists.TypeNames(u"View")), "Net,Plan");
    EXPECT_EQ(Join(lists.TypeNames(u"LegendProperty")), "");
    EXPECT_EQ(Join(lists.EventNames(u"")), "LeftClick,RightClick");
    // The event passed in is left out of the answer: of LeftClick and RightClick only the second
    // remains.
    EXPECT_EQ(Join(lists.EventNames(u"LeftClick")), "RightClick");
    // With false the answer comes from the types of class 2006, where Label drops out as no group;
    // with true it comes from those of class 2004.
    EXPECT_EQ(Join(lists.DigitTypes(false, 0, u"")), "Pole");
    EXPECT_EQ(Join(lists.DigitTypes(true, 0, u"")), "Pipe,Cable");
    // Pipe and Cable both qualify by class, but only Cable is associated with Net. A document type
    // that does not exist narrows nothing, so the next check gets both names back.
    EXPECT_EQ(Join(lists.DigitTypes(true, 1, u"Net")), "Cable");
    EXPECT_EQ(Join(lists.DigitTypes(true, 1, u"Nowhere")), "Pipe,Cable");
    EXPECT_EQ(Join(lists.ProcedureSetNames()), "Plant.Tools");
}

// Only the workspace's procedure sets and the classes of the closed registry may be named: a
// model cannot make the object model create whatever a name says.
TEST_F(WorkspaceListsTest, ProcedureSetsAreOnlyKnownOnes) {
    // The empty name counts as known. Names must match whole: Tools alone is refused although
    // Plant.Tools is in the workspace, and so is Plant.Other, which shares its first part.
    const struct {
        const char16_t* name;
        bool known;
    } cases[] = {{u"", true},
                 {u"Plant.Tools", true},
                 {u"CVO.CvWorkspace", true},
                 {u"Plant.Other", false},
                 {u"Tools", false},
                 {u"../lib.so", false}};
    for (const auto& c : cases)
        EXPECT_EQ(lists.KnowsProcedureSet(c.name), c.known) << A(c.name);
}

// The editor of each row, by tab level, command and label.
TEST(RowEditors, EachRowGetsItsEditorAndList) {
    using panel::Editor;
    // The key is filled only for rows whose list is an Effect, where it says which effect's values
    // to offer; the last field tells whether an empty choice is added. The level matters as much
    // as the label: a CVGCommandContainer row for a nested command offers a list at Current but
    // has no editor at Current2.
    const struct {
        Level level;
        const char16_t* command;
        const char16_t* label;
        Editor editor;
        ListKind list;
        const char* key;
        bool empty;
    } cases[] = {
        {Level::Command, u"CVGCommandRotate", u"Angle", Editor::TxtAscii, ListKind::None, "",
         false},
        {Level::Current, u"CVGCommandRotate", u"Parameter", Editor::TxtAscii, ListKind::None, "",
         false},
        {Level::Command, u"CVGCommandRotate", u"Name", Editor::None, ListKind::None, "", false},
        {Level::Command, u"CVGCommandSymmetry", u"Type", Editor::CmbList, ListKind::Effect,
         "Symmetry", false},
        {Level::Current2, u"CVGCommandTileWindows", u"Parameter", Editor::CmbList, ListKind::Effect,
         "Disposition", false},
        {Level::Command, u"CVGCommandDelegateSubType", u"EventName", Editor::CmbEdit,
         ListKind::EventNames, "", false},
        {Level::Current, u"CVGCommandDigitNode", u"Parameter", Editor::CmbList, ListKind::NodeTypes,
         "", false},
        {Level::Command, u"CVGCommandDelegate", u"Type", Editor::CmbList, ListKind::TypeNames, "",
         false},
        {Level::Command, u"CVGCommandExecuteProcedure", u"ProcedureSet", Editor::CmbEdit,
         ListKind::ProcedureSets, "", false},
        {Level::Command, u"CVGCommandExecuteProcedure", u"Argument3", Editor::TxtAscii,
         ListKind::None, "", false},
        {Level::Command, u"CVGCommandSetPropertyState", u"Status", Editor::CmbList,
         ListKind::Effect, "Status", true},
        {Level::Current, u"CVGCommandTogglePropertyState", u"Property2", Editor::CmbList,
         ListKind::PropertiesAbove, "", false},
        {Level::Command, u"CVGCommandTogglePropertyState", u"Desactivate", Editor::None,
         ListKind::None, "", false},
        {Level::Command, u"CVGCommandPopupMenu", u"Item1", Editor::TxtUnicode, ListKind::None, "",
         false},
        {Level::Command, u"CVGCommandPopupMenu", u"Command1", Editor::CmbList,
         ListKind::NestedCommands, "", false},
        {Level::Current, u"CVGCommandContainer", u"Command4", Editor::CmbList,
         ListKind::NestedCommands, "", false},
        {Level::Current2, u"CVGCommandContainer", u"Command1", Editor::None, ListKind::None, "",
         false},
        {Level::Current2, u"CVGCommandOnAllViews", u"Command Name", Editor::None, ListKind::None,
         "", false},
    };
    for (const auto& c : cases) {
        const RowEditor e = EditorFor(c.level, c.command, c.label);
        // Adds the command and label to the message of a check that fails in this round of the
        // loop.
        SCOPED_TRACE(A(c.command) + " " + A(c.label));
        EXPECT_EQ(e.editor, c.editor);
        EXPECT_EQ(e.list, c.list);
        EXPECT_EQ(A(e.effectKey), c.key);
        EXPECT_EQ(e.addEmpty, c.empty);
    }
}

} // namespace
} // namespace vesk::designer::behaviour
