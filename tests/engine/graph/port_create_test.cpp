/*
 * Checks port creation through FCreatePort: the order of its refusals, the records and symbol a
 * port gets, its place on a node or link, and its effect on links, events, subnets and the
 * journal. Tests build a small net with the EditTest helpers, make the call, then read the stored
 * records back. The error code, event mask, argument checking and current net are shared between
 * calls, so a test that changes one of the last three sets it back before its end. The last test
 * leaves ports aside and calls AddShapePoint on bare shapes.
 */
#include "log_text.h"
#include "store/journal.h"
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "edit_delete_support.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_symbol.h"
#include "graph/subnets/subnet_membership.h"
#include "graph/symbol_shapes.h"
#include "graph/transform.h"
#include "store/call_frame.h"
#include "vesk/vesk.h"

namespace vesk::testing {
namespace {

class PortTest : public EditTest {
  protected:
    // Takes the first graphic, which is enough for these ports; the port must already have one.
    static Record* PortGraphic(void* port) { return Graphics(port).front(); }
    static Point At(Record* g) {
        return {RecGetDouble(g, A_OBJGRAPH_NEWX), RecGetDouble(g, A_OBJGRAPH_NEWY)};
    }
    // 0 is a stored value of its own: it means that no segment was chosen, even though the port is
    // drawn on a real one.
    static int Segment(void* port) { return RecGetInt(R(port), A_POINTOBJET_NUMVECT); }
    // The fraction of the way along the segment: 0.25 on a segment from x 10 to x 30 puts the port
    // at 15.
    static double Ratio(void* port) { return RecGetDouble(R(port), A_POINTOBJET_POURCENTARC); }
};

// Each row breaks one rule, some several: the first rule in the order of the checks decides
// the error, and nothing is left behind.
TEST_F(PortTest, ChecksRunInOrderAndARefusalCreatesNothing) {
    void* node = Node(u"n");
    void* other = Node(u"m", 10);
    void* link = Link(node, other, {5}); // three points: segments 1 and 2
    Record* flag = Flag(node);
    // Occupies kind 2027, number 1 on the node, so that the row asking for the same pair meets
    // error 1202.
    FCreatePort(node, 1, 2027, 0);
    struct Row {
        const char* what;
        std::function<void*()> call;
        int error;
    };
    // The bad handle is the address of this table, which is real memory but no record. The row
    // with number 0 also has the wrong kind 2029, so getting 1208 and not 1209 proves that the
    // number is checked first. Three points make two segments, which is why segment 3 is refused.
    const Row rows[] = {
        {"bad handle", [&] { return FCreatePort(const_cast<Row*>(rows), 1, 2026, 0); }, 9},
        {"a net", [&] { return FCreatePort(net_, 1, 2026, 0); }, 1201},
        {"number 0 before kind", [&] { return FCreatePort(node, 0, 2029, 0); }, 1208},
        {"kind 2029", [&] { return FCreatePort(node, 1, 2029, 0); }, 1209},
        {"same kind and number", [&] { return FCreatePort(node, 1, 2027, 0); }, 1202},
        {"link port on a link", [&] { return FCreatePort(link, 1, 2027, 0); }, 1210},
        {"link port on a flag", [&] { return FCreatePort(flag, 2, 2027, 0); }, 1210},
        {"position on link of a node",
         [&] { return FCreatePort(node, 2, 2026, FPositionOnLink, 1, 0.5, 0); }, 1211},
        {"point off the link", [&] { return FCreatePort(link, 1, 2026, FXYPosition, 5.0, 3.0, 0); },
         1204},
        {"segment 3 of 3 points",
         [&] { return FCreatePort(link, 1, 2026, FPositionOnLink, 3, 0.25, 0); }, 1203},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Counted afresh for each row, so a record left behind is charged to the row that made it.
        const std::size_t before = Live();
        EXPECT_EQ(row.call(), nullptr);
        EXPECT_EQ(FErrorCode, row.error);
        EXPECT_EQ(Live(), before);
    }
    // Number 2 of kind 2026 is still free on the node, so the missing current net is the one
    // reason left for the refusal.
    SetCurrentNet(nullptr);
    const std::size_t before = Live();
    EXPECT_EQ(FCreatePort(node, 2, 2026, 0), nullptr);
    EXPECT_EQ(FErrorCode, 201); // after 200
    EXPECT_EQ(Live(), before);
    // The creations below need the current net back.
    SetCurrentNet(net_);
    // The same number with another kind is another port.
    EXPECT_NE(FCreatePort(node, 1, 2026, 0), nullptr);
    // The flag refused kind 2027 in the table above but accepts 2028, and the success clears the
    // earlier 201.
    EXPECT_NE(FCreatePort(flag, 1, 2028, 0), nullptr);
    EXPECT_EQ(FErrorCode, 0);
}

TEST_F(PortTest, UncheckedCallsReadNothingFromAForeignHandle) {
    void* node = Node(u"n");
    void* link = Link(node, Node(u"m", 10));
    // With the checks off, creation itself has to cope with a net passed as the object: it returns
    // null and makes no record.
    SetArgumentChecking(0);
    const std::size_t before = Live();
    EXPECT_EQ(FCreatePort(net_, 1, 2026, 0), nullptr);
    EXPECT_EQ(Live(), before);
    // A segment beyond the link is stored but not worked out: the port stays where it was made.
    void* port = FCreatePort(link, 1, 2026, FPositionOnLink, 7, 0.5, 0);
    ASSERT_NE(port, nullptr);
    // The link has two points and so a single segment, yet the 7 is kept as given.
    EXPECT_EQ(Segment(port), 7);
    SetArgumentChecking(1);
}

TEST_F(PortTest, RecordsSymbolAndGraphicsOfAPortOnANode) {
    void* node = Node(u"n", 3, 4);
    // The port is expected one above its object, so 6 on the node must give 7 below.
    RecSetInt(Common(node), A_OBJAPP_PRIOR, 6);
    // The attributes run as code and value pairs, FXYPosition taking two values, and the closing 0
    // ends the list.
    void* port = FCreatePort(node, 2, 2028, FXYPosition, 1.5, 2.5, FObjectName, u"p", FObjectNumber,
                             9, FMarkerColor, 4, 0);
    ASSERT_NE(port, nullptr);
    Record* common = Common(port);
    EXPECT_EQ(RecGetInt(common, A_OBJAPP_TYPEAPP), T_POINTOBJET);
    EXPECT_EQ(RecGetOwner(R_OBJAPP_OBJAPP, common), Common(node));
    EXPECT_EQ(RecGetOwner(R_RESEAU_OBJAPP, common), net_);
    EXPECT_EQ(RecGetInt(common, A_OBJAPP_PRIOR), 7);
    EXPECT_EQ(RecGetInt(common, A_OBJAPP_NUM), 9);
    EXPECT_EQ(std::u16string(RecGetString(common, A_OBJAPP_NOM)), u"p");
    EXPECT_EQ(RecGetInt(R(port), A_POINTOBJET_NUM), 2);
    EXPECT_EQ(RecGetInt(R(port), A_POINTOBJET_TYPEPOINT), 2028);
    // A port is neither named nor numbered in the node index.
    EXPECT_EQ(FindObjectPort(Common(node), 2028, 2), R(port));

    Record* g = PortGraphic(port);
    EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_STATUT), 2);
    EXPECT_DOUBLE_EQ(At(g).x, 1.5);
    EXPECT_DOUBLE_EQ(At(g).y, 2.5);
    // The one colour given in the call leaves exactly one entry on the graphic.
    EXPECT_EQ(Entries(g, FMarkerColor).size(), 1U);
    // Style, size, colour of the pole-port marker, then one marker point at the origin.
    Record* symbol = GraphicSymbol(g);
    // Members are walked from the last to the first, which is drawing order; the chain closes on
    // its owner, so reaching the symbol also ends the loop.
    std::vector<int> codes;
    for (Record* it = RecLastMember(R_FIGURINE_ITEM, symbol); it != nullptr && it != symbol;
         it = RecPrevMember(R_FIGURINE_ITEM, it))
        codes.push_back(RecGetInt(it, A_ITEM_CODE));
    EXPECT_EQ(codes, (std::vector<int>{646, 647, 648, 515}));
    // The last member is the item drawn first, here the marker style; the first member, read
    // below, is the item drawn last, the marker itself.
    Record* style = RecFirstMember(R_ITEM_PMTYPE, RecLastMember(R_FIGURINE_ITEM, symbol));
    EXPECT_EQ(RecGetInt(style, A_PMTYPE_N), 2);
    Record* marker = RecFirstMember(R_ITEM_POLYMARKER, RecFirstMember(R_FIGURINE_ITEM, symbol));
    EXPECT_EQ(RecGetInt(marker, A_POLYMARKER_NBPOINT), 1);

    // Deleting the port takes its symbol with it.
    const std::size_t before = Live();
    FDeletePort(port);
    EXPECT_EQ(FErrorCode, 0);
    // At least seven records must go, so removing just the port and its graphic would not be
    // enough.
    EXPECT_LT(Live(), before - 6);
    EXPECT_EQ(RecRegisteredType(symbol), 0);
}

TEST_F(PortTest, InvisiblePortOrHiddenObjectGivesHiddenGraphics) {
    void* a = Node(u"a");
    void* b = Node(u"b");
    // Hides the graphic alone and leaves the node's own visibility untouched: the new port must
    // follow the graphic's status.
    RecSetInt(Graphics(b).front(), A_OBJGRAPH_STATUT, 5);
    // Of the three zeros, one belongs to each attribute and the last ends the list.
    void* hidden = FCreatePort(a, 1, 2026, FDetectability, 0, FVisibility, 0, 0);
    EXPECT_EQ(RecGetInt(PortGraphic(hidden), A_OBJGRAPH_STATUT), 5);
    EXPECT_EQ(RecGetInt(Common(hidden), A_OBJAPP_DETEC), 0);
    EXPECT_EQ(RecGetInt(Common(hidden), A_OBJAPP_VISIB), 0);
    void* onHidden = FCreatePort(b, 1, 2026, 0);
    EXPECT_EQ(RecGetInt(PortGraphic(onHidden), A_OBJGRAPH_STATUT), 5);
}

TEST_F(PortTest, PlacesAPortOnALink) {
    void* a = Node(u"a");
    void* b = Node(u"b", 30);
    struct Row {
        const char* what;
        bool bent;
        std::function<void*(void*)> make;
        int segment;
        double ratio;
        Point at;
    };
    // A bent link runs through x 0, 10 and 30. A quarter of segment 2 is 10 + 0.25 * 20 = 15, and
    // the point x 20 gives back (20 - 10) / 20 = 0.5. Without a place the segment is worked out as
    // half the point count but stored as 0. A negative ratio drops the segment given with it too:
    // 0 is stored, not 2.
    const Row rows[] = {
        {"straight, no place: middle of segment 1",
         false,
         [](void* l) { return FCreatePort(l, 1, 2026, 0); },
         0,
         0.5,
         {15, 0}},
        {"three points, no place: segment 3/2 = 1",
         true,
         [](void* l) { return FCreatePort(l, 1, 2026, 0); },
         0,
         0.5,
         {5, 0}},
        {"segment 2 at a quarter",
         true,
         [](void* l) { return FCreatePort(l, 1, 2026, FPositionOnLink, 2, 0.25, 0); },
         2,
         0.25,
         {15, 0}},
        {"segment 0 at 0.1",
         true,
         [](void* l) { return FCreatePort(l, 1, 2026, FPositionOnLink, 0, 0.1, 0); },
         0,
         0.1,
         {1, 0}},
        {"negative ratio keeps the defaults",
         true,
         [](void* l) { return FCreatePort(l, 1, 2026, FPositionOnLink, 2, -1.0, 0); },
         0,
         0.5,
         {5, 0}},
        {"by point on segment 2",
         true,
         [](void* l) { return FCreatePort(l, 1, 2028, FXYPosition, 20.0, 0.0, 0); },
         2,
         0.5,
         {20, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new link for each row keeps port number 1 free; a second port of the same kind and
        // number would be refused.
        void* link = row.bent ? Link(a, b, {10}) : Link(a, b);
        void* port = row.make(link);
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(Segment(port), row.segment);
        EXPECT_DOUBLE_EQ(Ratio(port), row.ratio);
        EXPECT_DOUBLE_EQ(At(PortGraphic(port)).x, row.at.x);
        EXPECT_DOUBLE_EQ(At(PortGraphic(port)).y, row.at.y);
        // The place is held twice, in the graphic and in the port's common record, and both must
        // agree.
        EXPECT_DOUBLE_EQ(RecGetDouble(Common(port), A_OBJAPP_X), row.at.x);
    }
}

TEST_F(PortTest, LinksAlreadyAtTheNumberAreRedrawnToThePort) {
    void* hub = Node(u"hub");
    void* far = Node(u"far", 40);
    void* at1 = Link(hub, far);
    void* at2 = Link(far, hub);
    // Each link gets a number at its hub end: the first starts there, the second arrives there.
    // The hub has no port yet, so the numbers wait for one.
    RecSetInt(R(at1), A_ARC_PORIG, 1);
    RecSetInt(R(at2), A_ARC_PEXT, 2);
    Record* g1 = Graphics(at1).front();
    Record* g2 = Graphics(at2).front();
    RecSetInt(g1, A_OBJGRAPH_STATUT, 0); // on screen
    RecSetInt(g2, A_OBJGRAPH_STATUT, 0);

    ASSERT_NE(FCreatePort(hub, 1, 2027, FXYPosition, 0.0, 5.0, 0), nullptr);
    // The drawn link stays to be erased; a copy rebuilt with the port takes its place.
    EXPECT_EQ(RecGetInt(g1, A_OBJGRAPH_STATUT), 4);
    // The rebuilt copy stands ahead of the old graphic in the link's list, so the front is no
    // longer g1.
    Record* copy = Graphics(at1).front();
    ASSERT_NE(copy, g1);
    EXPECT_EQ(RecGetInt(copy, A_OBJGRAPH_STATUT), 6);
    // The link at another number is left alone.
    EXPECT_EQ(RecGetInt(g2, A_OBJGRAPH_STATUT), 0);
}

TEST_F(PortTest, PostsItsEventWithThePlace) {
    void* a = Node(u"a");
    void* link = Link(a, Node(u"b", 10));
    SetEventMask(0x20);
    auto mark = Mark();
    void* onLink = FCreatePort(link, 3, 2026, FPositionOnLink, 1, 0.75, 0);
    auto events = EventsSince(mark);
    // The asserted count also protects the reads of events[0] below.
    ASSERT_EQ(Codes(events), std::vector<int>{43});
    EXPECT_EQ(ObjectParam(events[0], 0), onLink);
    EXPECT_EQ(ObjectParam(events[0], 1), link);
    EXPECT_EQ(IntParam(events[0], 2), 3);
    EXPECT_EQ(IntParam(events[0], 3), 2026);
    // Parameter 4 changes with the way of placing, 1140 here and 1051 for a point. Parameters 5
    // and 6 then carry the two values of the place: segment and ratio, or for a point its y in
    // parameter 6.
    EXPECT_EQ(IntParam(events[0], 4), 1140);
    EXPECT_EQ(IntParam(events[0], 5), 1);
    EXPECT_DOUBLE_EQ(RecGetDouble(events[0].params[6], A_PARAMEVT_VALFLOAT), 0.75);
    mark = Mark();
    FCreatePort(a, 1, 2028, FXYPosition, 2.0, 3.0, 0);
    events = EventsSince(mark);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(IntParam(events[0], 4), 1051);
    EXPECT_DOUBLE_EQ(RecGetDouble(events[0].params[6], A_PARAMEVT_VALFLOAT), 3.0);
    SetEventMask(0);
}

TEST_F(PortTest, APortJoinsTheSubnetsOfItsObject) {
    void* node = Node(u"n");
    Record* s1 = static_cast<Record*>(FCreateSubnet(net_, 0));
    // The second subnet never receives the node, so it shows that the port joins by its object's
    // membership and not by default.
    Record* s2 = static_cast<Record*>(FCreateSubnet(net_, 0));
    FreeResultList(AddObjectToSubnet(s1, Common(node)));
    void* port = FCreatePort(node, 1, 2026, 0);
    EXPECT_EQ(IsObjectInSubnet(Common(port), s1), 1);
    EXPECT_EQ(IsObjectInSubnet(Common(port), s2), 0);
}

TEST_F(PortTest, JournalsTheSegmentAsANumber) {
    void* link = Link(Node(u"a"), Node(u"b", 10), {5});
    // The log holds two bytes per character after two leading bytes, so taking bytes 2, 4, 6 and
    // so on leaves the plain ASCII text.
    auto journal = [] {
        const std::string bytes = testing::ReadLogBytes("vesk.log");
        std::string text;
        for (std::size_t i = 2; i < bytes.size(); i += 2)
            text.push_back(bytes[i]);
        return text;
    };
    // Remembers the length so that the comparison sees just what the next call wrote.
    const std::size_t before = journal().size();
    ASSERT_NE(FCreatePort(link, 4, 2028, FPositionOnLink, 2, 0.25, FMarkerSize, 2.0, 0), nullptr);
    EXPECT_EQ(journal().substr(before),
              "FCreatePort(ARC(1),4,2028,FPositionOnLink,2,0.25,FMarkerSize,2.00,0)\n");
}

TEST_F(PortTest, ShapePointsAppendToEachPointShape) {
    struct Row {
        int code;
        Record* shape;
        int pointRel, countAttr, xAttr;
    };
    Record* symbol = RecCreateFIGURINE();
    auto item = [symbol] { return RecCreateITEM(symbol); };
    // The contour of code 903 hangs directly from the symbol, while the other three shapes each
    // need an item of their own.
    const Row rows[] = {
        {513, RecCreatePOLYLINE(item()), R_POLYLINE_PTPL, A_POLYLINE_NBPOINT, A_PTPL_X},
        {515, RecCreatePOLYMARKER(item()), R_POLYMARKER_PTPM, A_POLYMARKER_NBPOINT, A_PTPM_X},
        {519, RecCreatePOLYGONE(item()), R_POLYGONE_PTPG, A_POLYGONE_NBPOINT, A_PTPG_X},
        {903, RecCreateCTPG(symbol), R_CTPG_PTCT, A_CTPG_NBPOINT, A_PTCT_X},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // The last argument is the point's position in the shape, counted from 1.
        AddShapePoint(row.shape, row.code, 1, 2, 1);
        AddShapePoint(row.shape, row.code, 3, 4, 2);
        EXPECT_EQ(RecGetInt(row.shape, row.countAttr), 2);
        // The first point given stays the first, counted from the oldest.
        EXPECT_DOUBLE_EQ(RecGetDouble(RecGetNthMember(row.pointRel, 1, row.shape), row.xAttr), 1);
        EXPECT_DOUBLE_EQ(RecGetDouble(RecGetNthMember(row.pointRel, 2, row.shape), row.xAttr), 3);
    }
    // Another code leaves the shape alone.
    const std::size_t before = Live();
    // Code 516 does not match the polyline it is given with, so neither a point nor a new count
    // may appear.
    AddShapePoint(rows[0].shape, 516, 5, 6, 3);
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(RecGetInt(rows[0].shape, A_POLYLINE_NBPOINT), 2);
}

} // namespace
} // namespace vesk::testing
