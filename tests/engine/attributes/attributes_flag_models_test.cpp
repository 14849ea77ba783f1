// Flag models: creation from the default model, offsets given in polar form, the look and
// behaviour passed to member flags, and the errors of each export.
#include <gtest/gtest.h>

#include <functional>

#include "attributes/entries/attribute_entries.h"
#include "attributes_support.h"
#include "graph/create/flag_create.h"
#include "graph/open/predefined.h"
#include "store/call_frame.h"

namespace vesk::testing {
namespace {

// Gives each test a fresh node at (20, 30) to hang flags on. The position matters to the shift
// test, which expects the flag at the node's coordinates plus the model's offset.
class FlagModelTest : public AttributesTest {
  protected:
    void SetUp() override {
        AttributesTest::SetUp();
        node_ = FCreateNode(20.0, 30.0, 0);
    }
    // A node can carry flags of several models, so the flag is looked up by node and model
    // together.
    static Record* Flag(void* node, void* model) { return R(FGetObjectFlag(node, model)); }
    // Returns the real member for kind 2 and the integer for every other kind, an unset attribute
    // (kind -1) included. It therefore suits attributes known to be set; tests of unset ones look
    // at the kind themselves.
    static double Get(void* model, int code) {
        FEventParameter v{};
        EXPECT_EQ(FGetFlagModelAttribute(model, code, &v), 1) << code;
        return v.kind == 2 ? v.real : v.integer;
    }
    void* node_ = nullptr;
};

TEST_F(FlagModelTest, NewModelStartsFromTheDefault) {
    // The argument list is a run of codes and values closed by 0, so a lone 0 asks for a model
    // with nothing of its own.
    void* model = FCreateFlagModel(0);
    ASSERT_NE(model, nullptr);
    Record* base = GetDefaultFlagModel();
    Record* m = R(model);
    EXPECT_EQ(RecGetInt(m, A_CLASSE_TYPECL), T_DRAPEAU);
    // The one field expected to differ from the default model: a new model ranks one above it.
    EXPECT_EQ(RecGetInt(m, A_CLASSE_PRIOR), RecGetInt(base, A_CLASSE_PRIOR) + 1);
    EXPECT_EQ(GetGroupSymbol(m), GetGroupSymbol(base));
    EXPECT_EQ(RecGetDouble(m, A_CLASSE_DELTAX), RecGetDouble(base, A_CLASSE_DELTAX));
    EXPECT_EQ(RecGetDouble(m, A_CLASSE_POURCENTARC), RecGetDouble(base, A_CLASSE_POURCENTARC));
    // Without a place to put the value the read gives 0.
    EXPECT_EQ(FGetFlagModelAttribute(model, FLineColor, nullptr), 0);
    FEventParameter v{};
    // The result 1 says that the code can be read; kind -1 says that the model sets no value for
    // it. Both have to be looked at.
    EXPECT_EQ(FGetFlagModelAttribute(model, FLineColor, &v), 1);
    EXPECT_EQ(v.kind, -1);
}

TEST_F(FlagModelTest, PolarShiftMovesMembersOnNodes) {
    void* model = FCreateFlagModel(FLineColor, 6, 0);
    // The flag exists before the shift is set, so the new offset has to reach a flag already
    // placed.
    FCreateFlag(model, 2056, node_, 0);
    Record* flag = Flag(node_, model);
    ASSERT_NE(flag, nullptr);
    // Length 10 at 90 degrees becomes x = 10 cos 90 = 0 and y = 10 sin 90 = 10.
    FSetFlagModelAttribute(model, FPolarShift, 10.0, 90.0, 0);
    EXPECT_EQ(FErrorCode, 0);
    // The cosine of 90 degrees is not exactly zero in floating point, hence the tolerance here and
    // the closer comparison for y.
    EXPECT_NEAR(RecGetDouble(R(model), A_CLASSE_DELTAX), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(RecGetDouble(R(model), A_CLASSE_DELTAY), 10.0);
    Record* fc = GetObjectCommonRecord(flag);
    // The flag sits at the node's position plus the offset: 20 + 0 and 30 + 10.
    EXPECT_NEAR(RecGetDouble(fc, A_OBJAPP_X), 20.0, 1e-9);
    EXPECT_NEAR(RecGetDouble(fc, A_OBJAPP_Y), 40.0, 1e-9);
    // Length and angle are read back through codes of their own, since FPolarShift itself cannot
    // be read.
    EXPECT_NEAR(Get(model, 1094), 10.0, 1e-12);
    EXPECT_NEAR(Get(model, 1095), 90.0, 1e-12);
    EXPECT_NEAR(Get(model, FYShift), 10.0, 1e-12);
    // The colour given at creation must survive a change of the shift.
    EXPECT_EQ(Get(model, FLineColor), 6);
    EXPECT_EQ(FGetFlagModel(flag), model);
    // Unsetting the shift takes the default model's offset again.
    FUnsetFlagModelAttribute(model, FXYShift);
    EXPECT_EQ(RecGetDouble(R(model), A_CLASSE_DELTAY),
              RecGetDouble(GetDefaultFlagModel(), A_CLASSE_DELTAY));
}

TEST_F(FlagModelTest, VisibilityKeepsMembersOwnValues) {
    void* model = FCreateFlagModel(0);
    void* other = FCreateNode(50.0, 50.0, 0);
    FCreateFlag(model, 2056, node_, 0);
    FCreateFlag(model, 2056, other, 0);
    Record* own = GetObjectCommonRecord(Flag(other, model));
    // An entry of the flag's own, made before the model changes, so that the model's value has
    // something to yield to.
    SetOwnAttributeEntry(own, FVisibility, 1);
    FSetFlagModelAttribute(model, FVisibility, 0, 0);
    EXPECT_EQ(RecGetInt(GetObjectCommonRecord(Flag(node_, model)), A_OBJAPP_VISIB), 0);
    EXPECT_EQ(RecGetInt(own, A_OBJAPP_VISIB), 1);
    // Setting the same value twice must not stack up: the single unset that follows is enough to
    // bring visibility back to 1.
    FSetFlagModelAttribute(model, FVisibility, 0, 0);
    FUnsetFlagModelAttribute(model, FVisibility);
    EXPECT_EQ(RecGetInt(R(model), A_CLASSE_VISIB), 1);
    EXPECT_EQ(RecGetInt(GetObjectCommonRecord(Flag(node_, model)), A_OBJAPP_VISIB), 1);
}

TEST_F(FlagModelTest, DefaultModelActsOnFlagsOfNoModel) {
    void* model = FCreateFlagModel(0);
    // Passing the default model makes a flag that belongs to no particular model. The node then
    // carries two flags, and a change to the default model may touch only this one.
    FCreateFlag(FDefaultFlagModel, 2056, node_, 0);
    FCreateFlag(model, 2056, node_, 0);
    Record* plain = GetObjectCommonRecord(Flag(node_, FDefaultFlagModel));
    Record* modelled = GetObjectCommonRecord(Flag(node_, model));
    FSetFlagModelAttribute(FDefaultFlagModel, FSelectability, 0, 0);
    EXPECT_EQ(IsSelectable(plain), 0);
    EXPECT_EQ(IsSelectable(modelled), 1);
    FUnsetFlagModelAttribute(FDefaultFlagModel, FSelectability);
    EXPECT_EQ(IsSelectable(plain), 1);
    // The group limits the answer to poles on objects of that group. The caller owns the list and
    // frees it below.
    FObjectList* poles = FGetFlagModelPoles(model, FDefaultNodeGroup);
    ASSERT_NE(poles, nullptr);
    // Only the pole of the model's own flag is listed; the flag of no model on the same node is
    // left out, so the list ends after one.
    EXPECT_EQ(poles->first->value, GetFlagPole(modelled));
    EXPECT_EQ(poles->first->next, nullptr);
    FDeleteList(poles);
}

TEST_F(FlagModelTest, ErrorsOfEachExport) {
    void* model = FCreateFlagModel(0);
    FEventParameter v{};
    struct Case {
        const char* what;
        int error;
        // Each call is stored and runs only in the loop. The lambdas capture model and v by
        // reference, so both must outlive the table.
        std::function<void()> call;
    };
    const Case cases[] = {
        {"a node group is no flag model", 501,
         [&] { FGetFlagModelAttribute(FDefaultNodeGroup, FLineColor, &v); }},
        {"unknown code to read", 801, [&] { FGetFlagModelAttribute(model, 1500, &v); }},
        {"shift is set only", 801, [&] { FGetFlagModelAttribute(model, FPolarShift, &v); }},
        {"delete the default", 1002, [&] { FDeleteFlagModel(FDefaultFlagModel); }},
        {"delete a node group", 501, [&] { FDeleteFlagModel(FDefaultNodeGroup); }},
        {"poles of a drawing group", 507, [&] { FGetFlagModelPoles(model, FDefaultDrawingGroup); }},
        {"poles of a node", 1001, [&] { FGetFlagModelPoles(model, node_); }},
        {"unset on a node group", 1001,
         [&] { FUnsetFlagModelAttribute(FDefaultNodeGroup, FLineColor); }},
        {"unset an unknown code", 801, [&] { FUnsetFlagModelAttribute(model, 1500); }},
        {"flag of a node", 9, [&] { FGetFlagModel(node_); }},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(FErrorCode, c.error) << c.what;
    }
    // The list stops at a code it cannot read, checking or not; what came before stays.
    SetArgumentChecking(0);
    // The last row of the table left 9 here, so it is cleared to let the 801 below come from this
    // call alone.
    FErrorCode = 0;
    // Priority 350 is applied, then 1500 ends the reading. The visibility pair behind it is never
    // reached, so that field keeps its 1.
    FSetFlagModelAttribute(model, FPriority, 350, 1500, FVisibility, 0, 0);
    EXPECT_EQ(FErrorCode, 801);
    EXPECT_EQ(RecGetInt(R(model), A_CLASSE_PRIOR), 350);
    EXPECT_EQ(RecGetInt(R(model), A_CLASSE_VISIB), 1);
}

TEST_F(FlagModelTest, DeletingTakesTheMemberFlags) {
    void* model = FCreateFlagModel(0);
    FCreateFlag(model, 2056, node_, 0);
    // Makes sure there is a flag to lose; otherwise the null list at the end would prove nothing.
    ASSERT_NE(Flag(node_, model), nullptr);
    FDeleteFlagModel(model);
    EXPECT_EQ(FErrorCode, 0);
    // The node outlives the model, and an object without flags gives a null list rather than an
    // empty one.
    EXPECT_EQ(FGetObjectFlags(node_), nullptr);
}

} // namespace
} // namespace vesk::testing
