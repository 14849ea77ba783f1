/*
 * Checks how flags are made on nodes, links and whole groups, then found again and deleted. Tests
 * build a model and a target, call FCreateFlag, and reach the result through FGetObjectFlag or
 * FGetObjectPole. Positions are read from the flag's graphic in a space and from the line of its
 * pole. The deletion and refusal tests compare Live() before and after, so the moment of the first
 * count matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "flag_support.h"
#include "graph/open/predefined.h"
#include "graph/subnets/subnet_membership.h"
#include "vesk/vesk.h"

namespace vesk::testing {
namespace {

// The model's offset is scaled by the zoom and added to the node's position. With offset (3, 4)
// and the node at (10, 20), zoom 2 puts the flag at (16, 28) and zoom 0.5 at (11.5, 22).
TEST_F(FlagTest, FlagsHangAtTheModelOffsetScaledByEachSpaceZoom) {
    Record* twice = Space(2.0);
    Record* half = Space(0.5);
    Record* model = Model(3, 4);
    void* node = Node(u"n", 10, 20);
    FCreateFlag(model, 2056, node, 0);
    EXPECT_EQ(FErrorCode, 0);
    void* flag = FGetObjectFlag(node, model);
    ASSERT_NE(flag, nullptr);
    // 0 marks a flag placed by its model; the next test gets 1 from an explicit position.
    EXPECT_EQ(RecGetInt(R(flag), A_DRAPEAU_POSITION), 0);
    EXPECT_EQ(FGetFlagObject(flag), node);
    EXPECT_EQ(FGetObjectPole(model, node), Pole(flag));
    struct Row {
        Record* space;
        double zoom;
    };
    for (const Row& row : {Row{GetDefaultSpace(), 1.0}, Row{twice, 2.0}, Row{half, 0.5}}) {
        SCOPED_TRACE(row.zoom);
        Record* g = GraphicIn(flag, row.space);
        ASSERT_NE(g, nullptr);
        EXPECT_POINT(At(g), 10 + 3 * row.zoom, 20 + 4 * row.zoom);
        const PoleSegment line = Line(Pole(flag), row.space);
        EXPECT_POINT(line.objectEnd, 10, 20);
        EXPECT_POINT(line.flagEnd, 10 + 3 * row.zoom, 20 + 4 * row.zoom);
    }
    // The common record stores a single position, though the graphics differ by space; it has to
    // equal that of the first graphic in the relation.
    Record* first = FirstMemberOrNull(R_OBJAPP_OBJGRAPH, Common(flag));
    EXPECT_POINT(
        (Point{RecGetDouble(Common(flag), A_OBJAPP_X), RecGetDouble(Common(flag), A_OBJAPP_Y)}),
        At(first).x, At(first).y);
}

TEST_F(FlagTest, AnExplicitPositionHoldsInEverySpaceAndIsAnnounced) {
    Space(2.0);
    Record* model = Model();
    void* node = Node(u"n", 10, 20);
    SetEventMask(0x200);
    // Marked after the node and the space exist, so the events counted below come from the
    // creation of the flag.
    const auto mark = Mark();
    FCreateFlag(model, 2056, node, FXYPosition, 50.0, 60.0, 0);
    void* flag = FGetObjectFlag(node, model);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(RecGetInt(R(flag), A_DRAPEAU_POSITION), 1);
    // Zoom is not applied to an explicit position: the spaces at zoom 1 and 2 both get (50, 60).
    for (Record* g : Graphics(flag))
        EXPECT_POINT(At(g), 50, 60);
    const auto events = EventsSince(mark);
    ASSERT_EQ(events.size(), 2u) << "one per space";
    for (const auto& e : events) {
        EXPECT_EQ(e.code, 514);
        ASSERT_EQ(e.params.size(), 6u);
        EXPECT_EQ(ObjectParam(e, 1), flag);
        EXPECT_EQ(RecGetDouble(e.params[2], A_PARAMEVT_VALFLOAT), 50.0);
        EXPECT_EQ(RecGetDouble(e.params[3], A_PARAMEVT_VALFLOAT), 60.0);
        EXPECT_EQ(IntParam(e, 4), 1139);
        EXPECT_EQ(IntParam(e, 5), 2085);
    }
}

// The base point is the model's fraction of the middle segment: between the two middle points
// of an even count, else the longer segment at the middle point.
TEST_F(FlagTest, OnALinkTheFlagHangsAtTheModelFractionOfTheMiddleSegment) {
    struct Row {
        const char* what;
        std::vector<XY> points;
        double x;
    };
    // The link runs from (0, 0) to (100, 0) and the fraction is 0.25. Without points the whole
    // link counts: 0.25 * 100 = 25. A point at 40 leaves segments of 40 and 60, so the longer
    // gives 40 + 0.25 * 60 = 55; one at 70 gives 0.25 * 70 = 17.5. Points at 20 and 50 enclose the
    // middle segment: 20 + 0.25 * 30 = 27.5.
    const Row rows[] = {
        {"no point", {}, 25},
        {"longer after", {{40, 0}}, 55},
        {"longer before", {{70, 0}}, 17.5},
        {"even count", {{20, 0}, {50, 0}}, 27.5},
    };
    Record* model = Model(0, 5, 0.25);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        void* a = Node(u"a", 0, 0);
        void* b = Node(u"b", 100, 0);
        void* link = Link(a, b, row.points);
        FCreateFlag(model, 2056, link, 0);
        void* flag = FGetObjectFlag(link, model);
        ASSERT_NE(flag, nullptr);
        EXPECT_POINT(At(GraphicIn(flag, GetDefaultSpace())), row.x, 5);
        const PoleSegment line = Line(Pole(flag), GetDefaultSpace());
        // The pole starts on the link itself, at y 0; the model's offset of 5 shifts only the
        // flag.
        EXPECT_POINT(line.objectEnd, row.x, 0);
        EXPECT_EQ(FGetObjectPole(model, link), Pole(flag));
    }
}

TEST_F(FlagTest, AGroupAssignmentGivesFlagsToPresentAndLaterMembers) {
    Record* model = Model();
    Record* group = Group(T_NOEUD);
    void* inGroup = Node(u"in");
    void* outside = Node(u"out");
    FInsertObjectInGroup(group, inGroup);
    FCreateFlag(model, 2075, group, FLineColor, 5, FLineWidth, 2.5, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Take(FGetGroupFlagModels(group)), std::vector<void*>{model});
    EXPECT_NE(FGetObjectFlag(inGroup, model), nullptr);
    EXPECT_EQ(FGetObjectFlag(outside, model), nullptr);
    Record* pole = FGetObjectPole(model, inGroup) != nullptr
                       ? static_cast<Record*>(FGetObjectPole(model, inGroup))
                       : nullptr;
    ASSERT_NE(pole, nullptr);
    // The mode passed with the group assignment ends up on the member's pole, and the line
    // attributes become entries of the pole's graphic.
    EXPECT_EQ(RecGetInt(pole, A_HAMPE_MODE), 2075);
    EXPECT_EQ(Entries(Graphics(pole).front(), FLineColor).size(), 1u);
    EXPECT_EQ(Entries(Graphics(pole).front(), FLineWidth).size(), 1u);

    FInsertObjectInGroup(group, outside);
    EXPECT_NE(FGetObjectFlag(outside, model), nullptr) << "a later member";

    // The predefined link group: every link, and links made later.
    void* early = Link(inGroup, outside);
    FCreateFlag(model, 2056, FDefaultLinkGroup, 0);
    void* late = Link(outside, inGroup);
    for (void* link : {early, late})
        EXPECT_NE(FGetObjectFlag(link, model), nullptr);
}

TEST_F(FlagTest, FlagsAndPolesJoinTheSubnetsOfTheirObject) {
    Record* model = Model();
    void* node = Node(u"n");
    void* subnet = FCreateSubnet(net_, 0);
    // The node enters the subnet first; its flag and pole must take over the membership when they
    // are created.
    FInsertObjectInSubnet(subnet, node, 0);
    FCreateFlag(model, 2056, node, 0);
    void* flag = FGetObjectFlag(node, model);
    EXPECT_EQ(IsObjectInSubnet(Common(flag), R(subnet)), 1);
    EXPECT_EQ(IsObjectInSubnet(Common(Pole(flag)), R(subnet)), 1);
}

TEST_F(FlagTest, DeletingFlagsByModelAndByGroup) {
    Record* a = Model();
    Record* b = Model();
    void* node = Node(u"n");
    // Counted with the node present and no flags, so a return to this value shows that nothing of
    // the three flags remains.
    const std::size_t bare = Live();
    FCreateFlag(a, 2056, node, 0);
    FCreateFlag(b, 2056, node, 0);
    FCreateFlag(FDefaultFlagModel, 2056, node, 0);
    FDeleteFlag(a, node);
    EXPECT_EQ(FGetObjectFlag(node, a), nullptr);
    EXPECT_NE(FGetObjectFlag(node, b), nullptr);
    EXPECT_NE(FGetObjectFlag(node, FDefaultFlagModel), nullptr);
    // A null model stands for every model: the flags of b and of the default model go in one call.
    FDeleteFlag(nullptr, node);
    EXPECT_EQ(FlagsOn(node).size(), 0u);
    EXPECT_EQ(Live(), bare) << "flags go with their poles, graphics and symbols";

    Record* group = Group(T_NOEUD);
    FInsertObjectInGroup(group, node);
    const std::size_t grouped = Live();
    FCreateFlag(a, 2056, group, 0);
    FCreateFlag(b, 2075, group, 0);
    // Removes the flag of a from the member and also the assignment, which is why the node
    // inserted later gets a flag of b only.
    FDeleteFlag(a, group);
    EXPECT_EQ(FGetObjectFlag(node, a), nullptr);
    EXPECT_NE(FGetObjectFlag(node, b), nullptr);
    EXPECT_EQ(Take(FGetGroupFlagModels(group)), std::vector<void*>{b});
    void* later = Node(u"later");
    FInsertObjectInGroup(group, later);
    EXPECT_EQ(FGetObjectFlag(later, a), nullptr) << "the assignment went";
    EXPECT_NE(FGetObjectFlag(later, b), nullptr);
    FRemoveObjectFromGroup(group, later);
    FDeleteFlag(nullptr, later);
    FDeleteFlag(b, group);
    EXPECT_EQ(FGetGroupFlagModels(group), nullptr);
    FDeleteNode(later);
    EXPECT_EQ(Live(), grouped);
}

TEST_F(FlagTest, UnderAnEventMaskDeletedFlagsReadAsAbsentAtOnce) {
    Record* model = Model();
    void* node = Node(u"n");
    FCreateFlag(model, 2056, node, 0);
    // Set after the creation, so only the deletion runs under the mask; the three lookups must
    // then miss the flag without any event being fetched first.
    SetEventMask(0x4000);
    FDeleteFlag(model, node);
    EXPECT_EQ(FGetObjectFlag(node, model), nullptr);
    EXPECT_EQ(FGetObjectPole(model, node), nullptr);
    EXPECT_EQ(FGetObjectFlags(node), nullptr);
}

TEST_F(FlagTest, ObjectFlagIsTheNewestDefaultFlagAndTheOldestOfAnyOtherModel) {
    Record* model = Model();
    void* node = Node(u"n");
    FCreateFlag(FDefaultFlagModel, 2056, node, 0);
    FCreateFlag(model, 2056, node, 0);
    FCreateFlag(FDefaultFlagModel, 2056, node, 0);
    FCreateFlag(model, 2056, node, 0);
    // The order of creation is default, model, default, model. Newest first, index 1 is therefore
    // the second default flag and index 2 the first flag of model; FGetObjectFlags returns the
    // reverse order, oldest first.
    const std::vector<Record*> newestFirst = FlagsOn(node);
    ASSERT_EQ(newestFirst.size(), 4u);
    EXPECT_EQ(FGetObjectFlag(node, FDefaultFlagModel), newestFirst[1]);
    EXPECT_EQ(FGetObjectFlag(node, model), newestFirst[2]);
    EXPECT_EQ(Take(FGetObjectFlags(node)),
              (std::vector<void*>{newestFirst[3], newestFirst[2], newestFirst[1], newestFirst[0]}));
    EXPECT_EQ(FGetObjectPole(Model(), node), nullptr) << "poles of other models only";

    struct Row {
        const char* what;
        std::function<void*()> call;
        int error;
    };
    Record* nodeGroup = Group(T_NOEUD);
    // The first row passes the address just past the local variable nodeGroup, where no record
    // starts. The others pass real records of the wrong kind, each with its own error code.
    const Row rows[] = {
        {"not an object", [&] { return FGetObjectFlag(static_cast<void*>(&nodeGroup + 1), model); },
         9},
        {"a net", [&] { return FGetObjectFlag(net_, model); }, 807},
        {"not a flag model", [&] { return FGetObjectFlag(node, nodeGroup); }, 508},
        {"pole of a group", [&] { return FGetObjectPole(nodeGroup, node); }, 501},
        {"not a flag", [&] { return FGetFlagObject(node); }, 503},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.call(), nullptr);
        EXPECT_EQ(FErrorCode, row.error);
    }
}

// Each row breaks one rule; nothing is made and the store stays whole.
TEST_F(FlagTest, RefusedFlagCreationsLeaveNothingBehind) {
    Record* model = Model();
    void* node = Node(u"n");
    void* drawing = FCreateDrawing(0.0, 0.0, 0);
    struct Row {
        const char* what;
        std::function<void()> call;
        int error;
    };
    // A drawing and a net are refused as targets with 806, while a group that cannot carry flags
    // gives 507. Deletion uses the same codes for the same faults.
    const Row rows[] = {
        {"model not a group", [&] { FCreateFlag(node, 2056, node, 0); }, 501},
        {"mode", [&] { FCreateFlag(model, 2057, node, 0); }, 505},
        {"a drawing", [&] { FCreateFlag(model, 2056, drawing, 0); }, 806},
        {"a drawing group", [&] { FCreateFlag(model, 2056, FDefaultDrawingGroup, 0); }, 507},
        {"a net", [&] { FCreateFlag(model, 2056, net_, 0); }, 806},
        {"delete with a bad model", [&] { FDeleteFlag(node, node); }, 501},
        {"delete on a net", [&] { FDeleteFlag(model, net_); }, 806},
        {"delete on a flag model", [&] { FDeleteFlag(model, model); }, 507},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t before = Live();
        row.call();
        EXPECT_EQ(FErrorCode, row.error);
        EXPECT_EQ(Live(), before);
        EXPECT_EQ(VerifyStore({}), "");
    }
}

} // namespace
} // namespace vesk::testing
