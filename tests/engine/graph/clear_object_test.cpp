/*
 * Checks how the effects that groups and property values have given a node are taken back, and
 * which of its own effects survive. The fixture writes the records directly with the Rec calls, so
 * each test starts from a known mix of three line entries, one visibility value and one label. A
 * test then triggers a removal (FClearObject, leaving the group, FClearContext or
 * WithdrawPropertyEffects) and reads back entry states, relations and graphic status. Whether a
 * graphic or label counts as displayed decides if it changes at once or is left pending for an
 * erase.
 */
#include <gtest/gtest.h>

#include "clear_support.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/open/predefined.h"
#include "store/event_cascades.h"
#include "vesk/vesk.h"

namespace vesk::testing {
namespace {

// A node in a group that gives it a line colour, with a value 3 of the group's discrete
// property whose entry gave it a line width and a visibility, a label of that value, and a
// line style of its own.
class ClearObjectTest : public ClearTest {
  protected:
    // New entries go to the head of the graphic's chain, so the order of creation fixes what
    // Entries() returns: colour (1000), then style (1001), then width (1002) reads back as 1002,
    // 1001, 1000.
    void SetUp() override {
        ClearTest::SetUp();
        node_ = Node(u"n");
        group_ = Group(T_NOEUD);
        RecSetInt(group_, A_CLASSE_PRIOR, 500);
        RecSetInt(group_, A_CLASSE_VISIB, 1);
        Join(group_, node_);
        Record* colour = RecCreateEFFCLASSE(group_);
        RecSetInt(colour, A_EFFCLASSE_TYPEEFF, FLineColor);
        RecSetInt(colour, A_EFFCLASSE_VALINT, 4);
        ApplyGroupEffectToObject(Common(node_), colour);
        EffectValue style;
        style.i = 2;
        SetObjectGraphicEffect(Common(node_), FLineStyle, kEffectInt, style);

        property_ = RecCreateVARAPP(group_);
        RecSetInt(property_, A_VARAPP_MODEVAR, F_DISCRETE);
        RecSetInt(property_, A_VARAPP_TYPEVAR, 1);
        Record* filter = RecCreateVARCODEE(property_);
        for (int v : {2, 3}) {
            Record* code = RecCreateCODE(filter);
            RecSetInt(code, A_CODE_VALINT, v);
            RecSetInt(code, A_CODE_ETAT, 1);
            if (v == 3) selected_ = code;
        }
        width_ = RecCreateEFFVAR(selected_);
        RecSetInt(width_, A_EFFVAR_TYPEEFF, FLineWidth);
        Record* entry = RecCreateEFFDIR(Graphic());
        RecSetInt(entry, A_EFFDIR_TYPEEFF, FLineWidth);
        RecSetInt(entry, A_EFFDIR_ETAT, kEntryInForce);
        RecInsertMember(R_EFFVAR_EFFDIR, width_, entry);
        Record* hide = RecCreateEFFVAR(selected_);
        RecSetInt(hide, A_EFFVAR_TYPEEFF, FVisibility);
        Record* value = RecCreateEFFOBJAPP(Common(node_));
        RecSetInt(value, A_EFFOBJAPP_TYPEEFF, FVisibility);
        RecInsertMember(R_EFFVAR_EFFOBJAPP, hide, value);
        // Written by hand to match the hiding value above, so a test can see the node go back to 1
        // when that value is withdrawn.
        RecSetInt(Common(node_), A_OBJAPP_VISIB, 0);
        RecSetInt(RecCreateVALVAR(Common(node_), property_), A_VALVAR_VALINT, 3);
        Record* text = RecCreateTEXTEVAR(Common(node_), property_);
        label_ = RecCreateTEXTEGRAPH(Graphic());
        RecSetInt(label_, A_TEXTEGRAPH_STATUT, kLabelNew);
        RecInsertMember(R_TEXTEVAR_TEXTEGRAPH, text, label_);
    }
    void TearDown() override {
        // A test may already have closed the engine or deleted the group. The open check comes
        // first, so that no record is looked up after FCloseVesk.
        if (IsEngineOpen() && RecRegisteredType(group_) == T_CLASSE) RecDeleteCLASSE(group_);
        ClearTest::TearDown();
    }
    Record* Graphic() { return FindObjectGraphic(Common(node_), GetDefaultSpace()); }
    // The codes of the graphic's entries, as "code:state" from the head of its chain.
    std::string Entries() {
        std::string out;
        Record* g = Graphic();
        for (Record* e = RecFirstMember(R_OBJGRAPH_EFFDIR, g); e != nullptr && e != g;
             e = RecNextMember(R_OBJGRAPH_EFFDIR, e))
            out += std::to_string(RecGetInt(e, A_EFFDIR_TYPEEFF)) + ":" +
                   std::to_string(RecGetInt(e, A_EFFDIR_ETAT)) + " ";
        return out;
    }

    void* node_ = nullptr;
    Record *group_ = nullptr, *property_ = nullptr, *selected_ = nullptr, *width_ = nullptr,
           *label_ = nullptr;
};

// The rows run in order on the same node, so each starts from what the row before left: mode 5
// leaves all three entries, 2076 removes colour and width, and 2077 then meets just the node's own
// style.
TEST_F(ClearObjectTest, ModesTakeGroupsAndValuesAndThenTheOwnEffects) {
    ASSERT_EQ(Entries(), "1002:1 1001:1 1000:1 ");
    struct Row {
        int mode;
        bool cleared;
        std::string entries;
    };
    const Row rows[] = {
        {5, false, "1002:1 1001:1 1000:1 "}, // a mode of neither kind only tells
        {2076, true, "1001:1 "},
        {2077, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        if (row.mode == 2077) {
            // Displayed, the own entry stays to be erased.
            RecSetInt(Graphic(), A_OBJGRAPH_STATUT, kGraphicDisplayed);
        }
        SetEventMask(128);
        const auto mark = Mark();
        FClearObject(node_, row.mode);
        SetEventMask(0);
        EXPECT_EQ(FErrorCode, 0);
        const auto events = EventsSince(mark);
        ASSERT_EQ(Codes(events), std::vector<int>{130});
        EXPECT_EQ(ObjectParam(events[0], 0), node_);
        EXPECT_EQ(IntParam(events[0], 1), row.mode);
        // The row's empty string is not compared: the entry is on a displayed graphic, so it is
        // kept in state 4 and the graphic becomes modified.
        if (row.mode == 2077) {
            EXPECT_EQ(Entries(), "1001:4 ");
            EXPECT_EQ(GetGraphicStatus(Graphic()), kGraphicModified);
            continue;
        }
        EXPECT_EQ(Entries(), row.entries);
        EXPECT_EQ(FirstMemberOrNull(R_OBJAPP_ELTCLASSE, Common(node_)) == nullptr, row.cleared);
        EXPECT_EQ(FirstMemberOrNull(R_OBJAPP_VALVAR, Common(node_)) == nullptr, row.cleared);
        EXPECT_EQ(FirstMemberOrNull(R_OBJAPP_TEXTEVAR, Common(node_)) == nullptr, row.cleared);
        EXPECT_EQ(RecRegisteredType(label_) == 0, row.cleared);
        // The filter's visibility went with the value: the node is visible again.
        EXPECT_EQ(RecGetInt(Common(node_), A_OBJAPP_VISIB), row.cleared ? 1 : 0);
    }
    // width_ belongs to the filter's entry and not to the node, so it is still there to be asked;
    // it must no longer own the removed graphic entry.
    EXPECT_EQ(FirstMemberOrNull(R_EFFVAR_EFFDIR, width_), nullptr);
}

TEST_F(ClearObjectTest, LeavingTheGroupTakesWhatItsPropertyValuesApplied) {
    FRemoveObjectFromGroup(group_, node_);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Entries(), "1001:1 ");
    EXPECT_EQ(FirstMemberOrNull(R_OBJAPP_VALVAR, Common(node_)), nullptr);
    EXPECT_EQ(RecRegisteredType(label_), 0);
    EXPECT_EQ(RecGetInt(Common(node_), A_OBJAPP_VISIB), 1);
}

// Clearing the context reaches the same removals through the filter entries it deletes.
TEST_F(ClearObjectTest, ClearingTheContextWithdrawsWhatFiltersAndGroupsApplied) {
    FClearContext();
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(RecRegisteredType(group_), 0);
    EXPECT_EQ(RecRegisteredType(width_), 0);
    EXPECT_EQ(Entries(), "1001:1 ");
    EXPECT_EQ(RecGetInt(Common(node_), A_OBJAPP_VISIB), 1);
    EXPECT_EQ(FirstMemberOrNull(R_OBJAPP_EFFOBJAPP, Common(node_)), nullptr);
    EXPECT_FALSE(Gone(node_));
}

// Disabling the property leaves its effects on the object, inactive: erased where drawn.
TEST_F(ClearObjectTest, WithdrawingPropertyEffectsMakesThemInactive) {
    Record* entry = FirstMemberOrNull(R_EFFVAR_EFFDIR, width_);
    RecSetInt(Graphic(), A_OBJGRAPH_STATUT, kGraphicDisplayed);
    // Set to 1 first, so the 0 read back below proves that the withdrawal itself resets the
    // property's state.
    RecSetInt(property_, A_VARAPP_ETAT, 1);
    WithdrawPropertyEffects(property_);
    EXPECT_EQ(RecGetInt(property_, A_VARAPP_ETAT), 0);
    EXPECT_EQ(RecGetInt(entry, A_EFFDIR_ETAT), kEntryPendingWithdraw);
    EXPECT_EQ(GetGraphicStatus(Graphic()), kGraphicModified);
    // The visibility the entry set gives way to the group's; its value stays on the node.
    EXPECT_EQ(RecGetInt(Common(node_), A_OBJAPP_VISIB), 1);
    EXPECT_NE(FirstMemberOrNull(R_OBJAPP_EFFOBJAPP, Common(node_)), nullptr);
    // A disabled entry gives nothing.
    RecSetInt(entry, A_EFFDIR_ETAT, kEntryInForce);
    // With the selected entry off, the second withdrawal must pass over its effects, so the state
    // just put back to in force stays.
    RecSetInt(selected_, A_CODE_ETAT, 0);
    WithdrawPropertyEffects(property_);
    EXPECT_EQ(RecGetInt(entry, A_EFFDIR_ETAT), kEntryInForce);
}

TEST_F(ClearObjectTest, AValueSelectingNoEntryStillGoesWithItsLabel) {
    // 9 matches neither 2 nor 3, so the clearing finds no entry to undo and has to remove the
    // value and its label all the same.
    RecSetInt(FirstMemberOrNull(R_OBJAPP_VALVAR, Common(node_)), A_VALVAR_VALINT, 9);
    RecSetInt(label_, A_TEXTEGRAPH_STATUT, kLabelDisplayed);
    RecSetInt(Graphic(), A_OBJGRAPH_STATUT, kGraphicDisplayed);
    FClearObject(node_, 2076);
    EXPECT_EQ(FirstMemberOrNull(R_OBJAPP_VALVAR, Common(node_)), nullptr);
    // A label on screen stays to be erased, away from its text.
    ASSERT_EQ(RecRegisteredType(label_), T_TEXTEGRAPH);
    EXPECT_EQ(RecGetInt(label_, A_TEXTEGRAPH_STATUT), kLabelDelete);
    EXPECT_EQ(GetGraphicStatus(Graphic()), kGraphicModified);
    // The width came through the entry for 3, to which the value 9 no longer leads, so its link to
    // the graphic's entry is still there.
    EXPECT_EQ(FirstMemberOrNull(R_EFFVAR_EFFDIR, width_) != nullptr, true);
}

TEST_F(ClearObjectTest, AFlagKeepsItsModelAndBadHandlesDoNothing) {
    Record* flag = Flag(node_);
    Record* model = Group(T_DRAPEAU);
    Join(model, flag);
    FClearObject(flag, 2077);
    // Mode 2077 strips a node of its groups, but a flag's membership of its T_DRAPEAU group must
    // survive it.
    EXPECT_NE(FirstMemberOrNull(R_OBJAPP_ELTCLASSE, Common(flag)), nullptr);
    const std::size_t before = Live();
    int notARecord = 0;
    // 77 is a marker: a return that did not reset FErrorCode would leave it visible on the first,
    // null handle. The other two are a record of the wrong kind and an address that is no record.
    FErrorCode = 77;
    for (void* bad : {static_cast<void*>(nullptr), static_cast<void*>(Graphic()),
                      static_cast<void*>(&notARecord)}) {
        FClearObject(bad, 2077);
        EXPECT_EQ(FErrorCode, 0);
    }
    EXPECT_EQ(Live(), before);
    // This mask holds the deletion back until the messages are pumped, so the node is marked but
    // its records still exist; clearing it must then change neither the entries nor the record
    // count.
    SetEventMask(64);
    FDeleteNode(node_);
    const std::size_t marked = Live();
    FClearObject(node_, 2077);
    EXPECT_EQ(Entries(), "1002:1 1001:1 1000:1 ");
    EXPECT_EQ(Live(), marked);
    SetEventMask(0);
    win::Pump();
    DeleteAllEvents();
    RecDeleteCLASSE(model);
    FCloseVesk();
    FErrorCode = 77;
    FClearObject(node_, 2077);
    EXPECT_EQ(FErrorCode, 0);
}

} // namespace
} // namespace vesk::testing
