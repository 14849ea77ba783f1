/*
 * Checks the poles that join flags to their objects: where the two ends lie, how an end is moved
 * to a port or a fixed point, and which settings a group's assignment passes on. Ends are read
 * back with Line, whose objectEnd and flagEnd are in space coordinates. FChangePoleEndpoint alters
 * one pole, whereas FSetPolesAttribute alters the assignment of a model to a group and so reaches
 * only poles made afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "flag_support.h"
#include "graph/open/predefined.h"
#include "vesk/vesk.h"

namespace vesk::testing {
namespace {

// A node at the origin and a flag 10 to its right; the node's symbol has attachment points at
// (1, 0) and (0, -3), the flag's at (-1, 0) and (0, 5); both boundaries are circles of radius 2.
TEST_F(FlagTest, PoleModesJoinTheClosestAttachmentPointsAndStopAtTheBoundaries) {
    struct Row {
        int mode;
        bool nodePoints, flagPoints, clipping;
        Point objectEnd, flagEnd;
    };
    // Mode 2056 goes from centre to centre and ignores attachment points. Mode 2075 takes the
    // closest ones where a symbol has any: (1, 0) beats (0, -3) on the node, and the flag's (-1,
    // 0) gives 10 - 1 = 9. With clipping, both modes stop at the circles, 0 + 2 = 2 and 10 - 2 =
    // 8, so the attachment points inside them no longer show.
    const Row rows[] = {
        {2056, true, true, false, {0, 0}, {10, 0}}, {2075, false, false, false, {0, 0}, {10, 0}},
        {2075, false, true, false, {0, 0}, {9, 0}}, {2075, true, false, false, {1, 0}, {10, 0}},
        {2075, true, true, false, {1, 0}, {9, 0}},  {2056, true, true, true, {2, 0}, {8, 0}},
        {2075, false, false, true, {2, 0}, {8, 0}}, {2075, false, true, true, {2, 0}, {8, 0}},
        {2075, true, true, true, {2, 0}, {8, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.mode << " node " << row.nodePoints << " flag "
                                          << row.flagPoints << " clipping " << row.clipping);
        // Set in every row, on or off, so that one row's clipping does not carry over to the next.
        FSetVeskDefault(FSymbolClipping, row.clipping ? 1 : 0, 0);
        // Symbols are set on the groups before the node and the flag exist. An empty point list
        // still keeps the boundary of radius 2.
        SetGroupSymbol(
            GetDefaultNodeGroup(),
            Symbol(row.nodePoints ? std::vector<Point>{{1, 0}, {0, -3}} : std::vector<Point>{}, 2));
        Record* model = Model(10, 0);
        SetGroupSymbol(
            model,
            Symbol(row.flagPoints ? std::vector<Point>{{-1, 0}, {0, 5}} : std::vector<Point>{}, 2));
        void* node = Node(u"n");
        FCreateFlag(model, row.mode, node, 0);
        const PoleSegment line = Line(Pole(FGetObjectFlag(node, model)), GetDefaultSpace());
        EXPECT_POINT(line.objectEnd, row.objectEnd.x, row.objectEnd.y);
        EXPECT_POINT(line.flagEnd, row.flagEnd.x, row.flagEnd.y);
        FDeleteNode(node);
    }
}

TEST_F(FlagTest, PoleEndsMoveToPortsAndFixedPoints) {
    Record* model = Model(10, 0);
    void* node = Node(u"n");
    FCreateFlag(model, 2056, node, 0);
    Record* pole = static_cast<Record*>(FGetObjectPole(model, node));
    ASSERT_NE(pole, nullptr);
    FCreatePort(node, 1, 2028, FXYPosition, 0.0, -5.0, 0);
    SetEventMask(0x400);
    const auto mark = Mark();

    // 2043 selects the end at the object and 2042 the end at the flag; changing one leaves the
    // other where it was.
    FChangePoleEndpoint(pole, 2043, FPortNumber, 1, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(RecGetInt(pole, A_HAMPE_POBJET), 1);
    PoleSegment line = Line(pole, GetDefaultSpace());
    EXPECT_POINT(line.objectEnd, 0, -5);
    EXPECT_POINT(line.flagEnd, 10, 0);

    FChangePoleEndpoint(pole, 2042, FPoint, 30.0, 40.0, 0);
    // -2 records a fixed point, where a port end holds the port's number and an untouched end -1.
    EXPECT_EQ(RecGetInt(pole, A_HAMPE_PDRAPEAU), -2);
    line = Line(pole, GetDefaultSpace());
    EXPECT_POINT(line.objectEnd, 0, -5);
    EXPECT_POINT(line.flagEnd, 30, 40);

    // The ends stay where they were put when the node moves.
    FMoveNode(node, 1.0, 1.0, 2059, 0);
    // The object end is tied to port 1 and goes with it from (0, -5) to (1, -4); the flag end, a
    // fixed point, remains at (30, 40).
    line = Line(pole, GetDefaultSpace());
    EXPECT_POINT(line.objectEnd, 1, -4);
    EXPECT_POINT(line.flagEnd, 30, 40);

    const auto events = EventsSince(mark);
    std::vector<PostedEvent> changes;
    // The node's move in between may post other codes, so only 1030 is counted, one for each
    // changed end.
    for (const auto& e : events)
        if (e.code == 1030) changes.push_back(e);
    ASSERT_EQ(changes.size(), 2u);
    ASSERT_EQ(changes[0].params.size(), 5u);
    EXPECT_EQ(ObjectParam(changes[0], 1), pole);
    EXPECT_EQ(IntParam(changes[0], 2), 2043);
    EXPECT_EQ(IntParam(changes[0], 3), 1038);
    EXPECT_EQ(IntParam(changes[0], 4), 1);
    // A point takes two values where a port takes one, hence six parameters; the last is y.
    ASSERT_EQ(changes[1].params.size(), 6u);
    EXPECT_EQ(IntParam(changes[1], 3), 1039);
    EXPECT_EQ(RecGetDouble(changes[1].params[5], A_PARAMEVT_VALFLOAT), 40.0);
}

TEST_F(FlagTest, RefusedPoleEndChangesChangeNothing) {
    Record* model = Model(10, 0);
    void* node = Node(u"n");
    FCreateFlag(model, 2056, node, 0);
    Record* pole = static_cast<Record*>(FGetObjectPole(model, node));
    struct Row {
        const char* what;
        std::function<void()> call;
        int error;
    };
    // Ports are looked up on the owner of the end: neither the node nor the flag was given any, so
    // both numbers yield 6. A list that names neither port nor point counts as no end given, 506.
    const Row rows[] = {
        {"end", [&] { FChangePoleEndpoint(pole, 2044, FPortNumber, 1, 0); }, 502},
        {"not a pole", [&] { FChangePoleEndpoint(node, 2043, FPortNumber, 1, 0); }, 504},
        {"no end given", [&] { FChangePoleEndpoint(pole, 2043, 0); }, 506},
        {"only other codes", [&] { FChangePoleEndpoint(pole, 2043, FLineColor, 0); }, 506},
        {"no such port", [&] { FChangePoleEndpoint(pole, 2043, FPortNumber, 7, 0); }, 6},
        {"no such flag port", [&] { FChangePoleEndpoint(pole, 2042, FPortNumber, 1, 0); }, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t before = Live();
        row.call();
        EXPECT_EQ(FErrorCode, row.error);
        EXPECT_EQ(Live(), before);
        EXPECT_EQ(RecGetInt(pole, A_HAMPE_POBJET), -1);
        EXPECT_EQ(RecGetInt(pole, A_HAMPE_PDRAPEAU), -1);
    }
}

TEST_F(FlagTest, PoleSettingsOfAnAssignmentAreReadSetAndUnset) {
    Record* model = Model();
    Record* group = Group(T_NOEUD);
    void* node = Node(u"n");
    FInsertObjectInGroup(group, node);
    FCreateFlag(model, 2056, group, FLineColor, 5, 0);
    FEventParameter v{};
    struct Row {
        int code;
        int kind;
        int integer;
        double real;
    };
    // As assigned: colour 5, no style, no width, the default pole group's settings.
    Record* pg = GetDefaultPoleGroup();
    // kind tells which field holds the answer: 1 for integer, 2 for real, and -1 for a setting the
    // assignment does not have, when integer reads -1 too. Detectability, visibility and priority
    // are present from the start, taken from the default pole group.
    const Row read[] = {
        {FLineColor, 1, 5, 0},
        {FLineStyle, -1, -1, 0},
        {FLineWidth, -1, -1, -1.0},
        {FDetectability, 1, RecGetInt(pg, A_CLASSE_DETEC), 0},
        {FVisibility, 1, RecGetInt(pg, A_CLASSE_VISIB), 0},
        {FPriority, 1, RecGetInt(pg, A_CLASSE_PRIOR), 0},
    };
    for (const Row& row : read) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(FGetPolesAttribute(group, model, row.code, &v), 1);
        EXPECT_EQ(v.kind, row.kind);
        EXPECT_EQ(v.integer, row.integer);
        EXPECT_EQ(v.real, row.real);
    }
    FSetPolesAttribute(group, model, FLineWidth, 2.5);
    FSetPolesAttribute(group, model, FLineColor, 7);
    FSetPolesAttribute(group, model, FPriority, 9);
    EXPECT_EQ(FGetPolesAttribute(group, model, FLineWidth, &v), 1);
    EXPECT_EQ(v.kind, 2);
    EXPECT_EQ(v.real, 2.5);
    FGetPolesAttribute(group, model, FPriority, &v);
    EXPECT_EQ(v.integer, 9);
    // Existing poles keep what they were given; later ones take the new settings.
    Record* pole = static_cast<Record*>(FGetObjectPole(model, node));
    Record* g = Graphics(pole).front();
    ASSERT_EQ(Entries(g, FLineColor).size(), 1u);
    EXPECT_EQ(RecGetInt(Entries(g, FLineColor)[0], A_EFFDIR_VALINT), 5);
    EXPECT_TRUE(Entries(g, FLineWidth).empty());
    void* later = Node(u"later");
    FInsertObjectInGroup(group, later);
    Record* laterPole = static_cast<Record*>(FGetObjectPole(model, later));
    // Colour reaches the later pole as an entry of its graphic, priority as a field of its common
    // record.
    EXPECT_EQ(RecGetInt(Entries(Graphics(laterPole).front(), FLineColor)[0], A_EFFDIR_VALINT), 7);
    EXPECT_EQ(RecGetInt(Common(laterPole), A_OBJAPP_PRIOR), 9);

    // Style was never set, so the loop also covers unsetting a setting that is already absent.
    for (int code : {FLineColor, FLineStyle, FLineWidth}) {
        FUnsetPolesAttribute(group, model, code);
        EXPECT_EQ(FGetPolesAttribute(group, model, code, &v), 1);
        EXPECT_EQ(v.kind, -1);
    }
    FUnsetPolesAttribute(group, model, FPriority);
    FGetPolesAttribute(group, model, FPriority, &v);
    EXPECT_EQ(v.integer, 9) << "unset leaves the display settings";

    struct Refusal {
        const char* what;
        std::function<int()> call;
        int error;
    };
    Record* other = Model();
    // The row that calls FSetPolesAttribute returns 0 itself to fit the shared check, so only its
    // error code tells anything.
    const Refusal refusals[] = {
        {"unknown code", [&] { return FGetPolesAttribute(group, model, FTextColor, &v); }, 801},
        {"no assignment", [&] { return FGetPolesAttribute(group, other, FLineColor, &v); }, 312},
        {"not a group", [&] { return FGetPolesAttribute(node, model, FLineColor, &v); }, 1001},
        {"not a flag model", [&] { return FGetPolesAttribute(group, group, FLineColor, &v); }, 501},
        {"set unknown code",
         [&] {
             FSetPolesAttribute(group, model, FTextColor, 1);
             return 0;
         },
         801},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.call(), 0);
        EXPECT_EQ(FErrorCode, r.error);
    }
}

} // namespace
} // namespace vesk::testing
