// Creating nets, subnets, nodes and links through the interface: attribute lists, default
// group inheritance, graphics per space, events in order, and the refused calls.
#include <string>
#include <vector>

#include "build_support.h"
#include "graph/graphic_symbol.h"
#include "graph/open/symbols_default.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/error_report.h"
#include "store/type_list.h"

namespace vesk::testing {
namespace {

using CreateTest = BuildTest;

// Attribute lists are code and value pairs ended by a 0. The space is not a field of the net: a
// joining record stands between the two, so the test takes the net's first such record and asks
// for its other owner.
TEST_F(CreateTest, NetAndSubnetTakeTheirCodesAndTheNetShowsInTheDefaultSpace) {
    void* net = FCreateNet(FObjectNumber, 7, FObjectName, u"grid", FNotes, u"north", 0);
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(RecGetInt(R(net), A_RESEAU_NUM), 7);
    EXPECT_EQ(std::u16string(RecGetString(R(net), A_RESEAU_NOM)), u"grid");
    EXPECT_EQ(std::u16string(RecGetString(R(net), A_RESEAU_LIBELLE)), u"north");
    Record* shown = RecFirstMember(R_RESEAU_RESESP, R(net));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(RecGetOwner(R_ESPACE_RESESP, shown), GetDefaultSpace());

    // A list holding only the terminating 0 is valid. The name must then read back as an empty
    // string and not as null, since a u16string cannot be built from a null pointer.
    void* bare = FCreateNet(0);
    EXPECT_EQ(std::u16string(RecGetString(R(bare), A_RESEAU_NOM)), u"");

    void* sub = FCreateSubnet(net, FObjectName, u"east", FObjectNumber, 3, 0);
    ASSERT_NE(sub, nullptr);
    // The subnet hangs under the net passed as the first argument, which here is not the current
    // net of the fixture.
    EXPECT_EQ(RecGetOwner(R_RESEAU_SOUSRESEAU, R(sub)), R(net));
    EXPECT_EQ(std::u16string(RecGetString(R(sub), A_SOUSRESEAU_NOM)), u"east");
    EXPECT_EQ(RecGetInt(R(sub), A_SOUSRESEAU_NUM), 3);
}

TEST_F(CreateTest, NodeAppliesEveryAcceptedCode) {
    // Each value is written in the type its code takes: ints for colours, styles and flags,
    // doubles for widths, sizes, angles and scalings, even round ones such as 45.0. The table
    // below keeps the same split between its i and d columns.
    void* node = FCreateNode(12.5, 30.0, //
                             FLineColor, 3, FLineStyle, 2, FMarkerColor, 4, FMarkerStyle, 1,
                             FFillColor, 5, FFillStyle, 1, FHatchIndex, 2, FTextColor, 6, FTextFont,
                             2, FTextPrecision, 1, FTextAlignment, 23, FTextPath, 1, FSymmetry, 1,
                             FFrameVisibility, 1, FFrameFillColor, 7, FFrameLineColor, 8,
                             FFrameFillStyle, 1, FFrameLineStyle, 2, FFrameHatchIndex, 3, //
                             FLineWidth, 1.5, FMarkerSize, 2.5, FTextSize, 3.5, FTextAngle, 45.0,
                             FCharExpansion, 1.1, FCharSpacing, 0.2, FRotation, 90.0, FXYScaling,
                             2.0, FFrameLineWidth, 0.5, FXScaling, 1.5, FYScaling, 0.5, //
                             FDetectability, 0, FHighlighting, 1, FPriority, 77, FObjectNumber, 42,
                             FObjectName, u"N42", //
                             FSelectability, 0, FMobility, 0, FResizing, 0, 0);
    ASSERT_NE(node, nullptr) << FErrorCode;
    Record* c = Common(node);
    EXPECT_EQ(RecGetDouble(c, A_OBJAPP_X), 12.5);
    EXPECT_EQ(RecGetDouble(c, A_OBJAPP_Y), 30.0);
    EXPECT_EQ(RecGetInt(c, A_OBJAPP_DETEC), 0);
    EXPECT_EQ(RecGetInt(c, A_OBJAPP_EVID), 1);
    EXPECT_EQ(RecGetInt(c, A_OBJAPP_PRIOR), 77);
    // Each predicate gives 0 or 1, so a sum of 0 proves that all three bits were cleared at once.
    // A node left to its group's defaults gives 3 in the next test.
    EXPECT_EQ(IsSelectable(c) + IsMovable(c) + IsResizable(c), 0);
    // These codes are looked up on the node itself, while the codes in the table below are looked
    // up on its graphic. The comparison is with -100 and not with 0, because 0 is a legitimate
    // stored value.
    for (int code : {1022, 1024, 1025, 1173, 1174, 1175})
        EXPECT_NE(OwnEntry(node, code), -100) << code;
    EXPECT_EQ(FGetObjectByName(F_NODE_TYPE, u"N42"), node);
    EXPECT_EQ(FGetObjectByNumber(F_NODE_TYPE, 42), node);

    const auto graphics = Graphics(node);
    ASSERT_EQ(graphics.size(), 1u);
    struct Expect {
        int code;
        int i;
        double d;
    };
    // A row fills one column and leaves the other at 0, and both are checked. The row {1002, 0,
    // 1.5} therefore wants 1.5 in the float field and an untouched 0 in the int field, so a value
    // stored in the wrong field fails.
    const Expect expected[] = {
        {1000, 3, 0},    {1001, 2, 0},   {1003, 4, 0},    {1004, 1, 0},   {1006, 5, 0},
        {1007, 1, 0},    {1008, 2, 0},   {1009, 6, 0},    {1011, 2, 0},   {1013, 1, 0},
        {1015, 23, 0},   {1017, 1, 0},   {1019, 1, 0},    {1186, 1, 0},   {1187, 7, 0},
        {1188, 8, 0},    {1189, 1, 0},   {1190, 2, 0},    {1192, 3, 0},   {1002, 0, 1.5},
        {1005, 0, 2.5},  {1010, 0, 3.5}, {1012, 0, 45.0}, {1014, 0, 1.1}, {1016, 0, 0.2},
        {1018, 0, 90.0}, {1020, 0, 2.0}, {1191, 0, 0.5},  {1193, 0, 1.5}, {1194, 0, 0.5}};
    for (const Expect& e : expected) {
        const auto entries = Entries(graphics[0], e.code);
        // Exactly one entry per code: a second one for the same code is as wrong as none. The
        // assertion also ends the test before entries[0] is read from an empty list.
        ASSERT_EQ(entries.size(), 1u) << e.code;
        EXPECT_EQ(RecGetInt(entries[0], A_EFFDIR_VALINT), e.i) << e.code;
        EXPECT_DOUBLE_EQ(RecGetDouble(entries[0], A_EFFDIR_VALFLOAT), e.d) << e.code;
        EXPECT_EQ(RecGetInt(entries[0], A_EFFDIR_ETAT), 1) << e.code;
    }
}

TEST_F(CreateTest, NodeInheritsTheDefaultNodeGroupAndItsSymbol) {
    Record* group = GetDefaultNodeGroup();
    void* plain = FCreateNode(1, 2, 0);
    Record* c = Common(plain);
    // The expected priority is read from the group record and not written as a number, so the test
    // holds whatever default the group carries.
    EXPECT_EQ(RecGetInt(c, A_OBJAPP_PRIOR), RecGetInt(group, A_CLASSE_PRIOR));
    EXPECT_EQ(RecGetInt(c, A_OBJAPP_VISIB), 1);
    EXPECT_EQ(IsSelectable(c) + IsMovable(c) + IsResizable(c), 3);
    EXPECT_EQ(RecFirstMember(R_OBJAPP_ELTCLASSE, c), nullptr) << "membership stays implicit";
    const auto g = Graphics(plain);
    ASSERT_EQ(g.size(), 1u);
    // Status 2 goes with a graphic that is shown and 5 with one that is hidden, as the invisible
    // group further down gives. The tests on folded links use the same 5.
    EXPECT_EQ(RecGetInt(g[0], A_OBJGRAPH_STATUT), 2);
    EXPECT_EQ(RecGetInt(g[0], A_OBJGRAPH_TYPEGRAPH), T_NOEUD);
    EXPECT_EQ(RecGetDouble(g[0], A_OBJGRAPH_NEWX), 1.0);
    // The graphic resolves to the group's symbol although it has no symbol entry of its own. An
    // inherited symbol is found through the group, and only a symbol given in the list leaves an
    // entry.
    EXPECT_EQ(GraphicSymbol(g[0]), GetGroupSymbol(group));
    EXPECT_TRUE(Entries(g[0], FSymbol).empty());

    // An invisible, low-priority group gives hidden graphics; a visibility equal to the
    // group's records the own entry and changes nothing else.
    RecSetInt(group, A_CLASSE_VISIB, 0);
    RecSetInt(group, A_CLASSE_PRIOR, 5);
    // The whole mask is replaced by a single bit, so of the three abilities only selection is left
    // for new nodes to inherit.
    RecSetInt(group, A_CLASSE_MASQUEETAT, kStateSelectable);
    void* hidden = FCreateNode(0, 0, FVisibility, 0, 0);
    EXPECT_EQ(RecGetInt(Common(hidden), A_OBJAPP_PRIOR), 5);
    EXPECT_EQ(IsSelectable(Common(hidden)), 1);
    EXPECT_EQ(IsMovable(Common(hidden)), 0);
    EXPECT_EQ(RecGetInt(Graphics(hidden)[0], A_OBJGRAPH_STATUT), 5);
    EXPECT_EQ(OwnEntry(hidden, FVisibility), 0);
    // Here the node asks for 1 while its group says 0. The node's own value wins and the graphic
    // is shown again with status 2, although the group stays invisible.
    void* shown = FCreateNode(0, 0, FVisibility, 1, 0);
    EXPECT_EQ(RecGetInt(Graphics(shown)[0], A_OBJGRAPH_STATUT), 2);
}

TEST_F(CreateTest, OnlyTheFirstSymbolCodeDrawsTheNode) {
    Record* named = CreateNamedSymbol(u"pump");
    // The same code is given twice with different names. The first one both draws the node and
    // leaves the only entry; the second must not replace it or add another. Link ends follow the
    // opposite rule, where the last value wins.
    void* node = FCreateNode(0, 0, FSymbol, u"pump", FSymbol, u"NULL", 0);
    const auto g = Graphics(node);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(GraphicSymbol(g[0]), named);
    const auto entries = Entries(g[0], FSymbol);
    ASSERT_EQ(entries.size(), 1u);
    // A symbol entry refers to its symbol by being a member of that symbol's chain, so the check
    // asks for the entry's owner and not for a stored value.
    EXPECT_EQ(RecGetOwner(R_FIGURINE_EFFDIR, entries[0]), named);
}

TEST_F(CreateTest, GraphicsAreMadeInEverySpaceThatShowsTheNet) {
    Record* second = RecCreateESPACE();
    // This record is what makes the second space show the net. The net is now shown in two spaces,
    // so each object created from here on gets two graphics, one per space, for links as well as
    // nodes.
    RecCreateRESESP(net_, second);
    void* node = Node(u"A");
    void* other = Node(u"B", 5, 0);
    void* link = FCreateLink(FOriginNode, node, FExtremityNode, other, 0);
    for (void* object : {node, link}) {
        const auto g = Graphics(object);
        ASSERT_EQ(g.size(), 2u);
        std::vector<Record*> spaces;
        for (Record* graphic : g)
            spaces.push_back(RecGetOwner(R_ESPACE_OBJGRAPH, graphic));
        EXPECT_NE(std::find(spaces.begin(), spaces.end(), second), spaces.end());
        EXPECT_NE(std::find(spaces.begin(), spaces.end(), GetDefaultSpace()), spaces.end());
    }
    // A net shown nowhere gives no graphic.
    void* lone = FCreateNet(0);
    // A new net is already shown in the default space, so its one joining record has to be deleted
    // to get a net that no space shows. The node is still created there, only without graphics.
    RecDeleteRecord(RecFirstMember(R_RESEAU_RESESP, R(lone)));
    FSetCurrentNet(lone);
    EXPECT_TRUE(Graphics(FCreateNode(0, 0, 0)).empty());
}

TEST_F(CreateTest, NodeEventsComeInOrder) {
    SetEventMask(0x20 | 0x80);
    // The mark is taken after the mask is set and just before the call, so the comparison covers
    // only what this creation posts.
    const auto mark = Mark();
    void* node = FCreateNode(2.0, 3.0, FLineColor, 4, FObjectName, u"P", 0);
    const auto events = EventsSince(mark);
    // The creation event 40 comes first, then one 133 for each attribute in the order of the list.
    // In a 133, parameter 2 is the code and, for an int attribute, parameter 3 its value:
    // FLineColor with 4, then FObjectName.
    ASSERT_EQ(Codes(events), (std::vector<int>{40, 133, 133}));
    EXPECT_EQ(ObjectParam(events[0], 0), node);
    EXPECT_EQ(RecGetDouble(events[0].params[2], A_PARAMEVT_VALFLOAT), 3.0);
    EXPECT_EQ(IntParam(events[1], 2), FLineColor);
    EXPECT_EQ(IntParam(events[1], 3), 4);
    EXPECT_EQ(IntParam(events[2], 2), FObjectName);

    const auto netMark = Mark();
    void* net = FCreateNet(FObjectName, u"n2", 0);
    const auto netEvents = EventsSince(netMark);
    // A net follows the same pattern with 39 as its creation event.
    ASSERT_EQ(Codes(netEvents), (std::vector<int>{39, 133}));
    EXPECT_EQ(ObjectParam(netEvents[0], 0), net);
}

TEST_F(CreateTest, LinkBetweenNodesPostsTheEndEventsAndNoCreationEvent) {
    void* a = Node(u"A");
    void* b = Node(u"B", 10, 0);
    SetEventMask(0x20 | 0x80 | 0x400);
    const auto mark = Mark();
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    ASSERT_NE(link, nullptr);
    const auto events = EventsSince(mark);
    // Each end posts one 1032, origin first. Parameter 2 is the node, parameter 3 tells the end
    // (2045 for the origin, 2044 for the extremity) and parameter 4 is the port, 0 here because no
    // port code was given.
    ASSERT_EQ(Codes(events), (std::vector<int>{1032, 1032}));
    EXPECT_EQ(ObjectParam(events[0], 2), a);
    EXPECT_EQ(IntParam(events[0], 3), 2045);
    EXPECT_EQ(IntParam(events[0], 4), 0);
    EXPECT_EQ(IntParam(events[1], 3), 2044);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(link)), R(a));
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(link)), R(b));
    const auto g = Graphics(link);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(RecGetInt(g[0], A_OBJGRAPH_TYPEGRAPH), T_ARC);
    EXPECT_NE(GraphicSymbol(g[0]), nullptr) << "its symbol is built";
}

TEST_F(CreateTest, LinkAppliesItsCodesAndSegmentVisibilityReachesTheLastPoint) {
    void* a = Node(u"A");
    void* b = Node(u"B", 10, 0);
    // Two points as x, y pairs. The count passed with FLinkPointsArray is in points, so 2 covers
    // all four doubles; with the two single FLinkPoint codes the link ends up with 4 points.
    const double more[] = {5.0, 6.0, 7.0, 8.0};
    SetEventMask(0x400);
    const auto mark = Mark();
    // The place of FSegmentVisibility in the list matters. It follows the first FLinkPoint, so
    // that point is made visible, announced with 1 and then turned to 0, while the next point is
    // made with 0 from the start.
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, FOriginPortNumber, 2,
                             FExtremityPortNumber, 3, FLineColor, 9, FLineWidth, 2.5, FArrowMode,
                             F_ENDPOINTS, FLinkPoint, 1.0, 2.0, FSegmentVisibility, 0, FLinkPoint,
                             3.0, 4.0, FLinkPointsArray, 2, more, FObjectName, u"L1", FObjectNumber,
                             11, FPriority, 9, FSelectability, 0, FMobility, 0, 0);
    ASSERT_NE(link, nullptr) << FErrorCode;
    Record* c = Common(link);
    EXPECT_EQ(RecGetInt(R(link), A_ARC_PORIG), 2);
    EXPECT_EQ(RecGetInt(R(link), A_ARC_PEXT), 3);
    EXPECT_EQ(RecGetInt(R(link), A_ARC_TYPEFLECHE), F_ENDPOINTS);
    EXPECT_EQ(RecGetInt(R(link), A_ARC_NBPOINTS), 4);
    EXPECT_EQ(RecGetInt(c, A_OBJAPP_PRIOR), 9);
    EXPECT_EQ(IsSelectable(c) + IsMovable(c), 0);
    EXPECT_EQ(FGetObjectByName(F_LINK_TYPE, u"L1"), link);
    EXPECT_EQ(FGetObjectByNumber(F_LINK_TYPE, 11), link);
    EXPECT_EQ(Entries(Graphics(link)[0], FLineColor).size(), 1u);
    // Points in order, first to last; every point has mode 0 but the events of the first point
    // carry the visibility it had when made.
    std::vector<double> xs;
    std::vector<int> modes;
    // The chain holds the newest point first, so walking back from the last member gives the
    // points in the order of the list. The walk stops at null or at the link itself, because a
    // chain can lead back to its owner.
    for (Record* q = RecLastMember(R_ARC_POINTARC, R(link)); q != nullptr && q != R(link);
         q = RecPrevMember(R_ARC_POINTARC, q)) {
        xs.push_back(RecGetDouble(q, A_POINTARC_X));
        modes.push_back(RecGetInt(q, A_POINTARC_MODE));
    }
    EXPECT_EQ(xs, (std::vector<double>{1, 3, 5, 7}));
    EXPECT_EQ(modes, (std::vector<int>{0, 0, 0, 0}));
    const auto events = EventsSince(mark);
    // All four point events precede the two end events, although the end nodes open the list: the
    // ends are joined only after the points are made. In a 1025, parameter 2 is the rank of the
    // point counted from 1, so the last one carries 4.
    ASSERT_EQ(Codes(events), (std::vector<int>{1025, 1025, 1025, 1025, 1032, 1032}));
    EXPECT_EQ(IntParam(events[0], 2), 1);
    EXPECT_EQ(IntParam(events[0], 7), 1);
    EXPECT_EQ(IntParam(events[1], 7), 0);
    EXPECT_EQ(IntParam(events[3], 2), 4);
    EXPECT_EQ(IntParam(events[4], 4), 2) << "the origin port travels with its end";
}

TEST_F(CreateTest, AnEndGivenTwiceTakesTheLastValue) {
    void* a = Node(u"A");
    void* b = Node(u"B");
    // Only the last node may be joined. The first must keep no trace of the link, which is why its
    // chain of outgoing links is checked as well. A link with no extremity is accepted.
    void* link = FCreateLink(FOriginNode, a, FOriginNode, b, 0);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(link)), R(b));
    EXPECT_EQ(RecFirstMember(R_NOEUD_ARC_ORIG, R(a)), nullptr);
}

TEST_F(CreateTest, PatternModelsArePlacedLastGivenFirst) {
    Record* m1 = RecCreateTYPEMOTIF();
    Record* m2 = RecCreateTYPEMOTIF();
    void* link = FCreateLink(FPatternModel, m1, FPatternModel, m2, 0);
    ASSERT_NE(link, nullptr) << FErrorCode;
    // Patterns stand in the link's chain newest first: m1's was placed last.
    Record* first = RecFirstMember(R_ARC_MOTIF, R(link));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RecGetOwner(R_TYPEMOTIF_MOTIF, first), m1);
    EXPECT_EQ(RecGetOwner(R_TYPEMOTIF_MOTIF, RecNextMember(R_ARC_MOTIF, first)), m2);
    // Unlike symbols, repeated pattern codes all count: each leaves its own entry on the link's
    // graphic and places its own pattern.
    EXPECT_EQ(Entries(Graphics(link)[0], FPatternModel).size(), 2u);
    Record* pc = GetObjectCommonRecord(first);
    // A pattern takes the priority of its link plus one.
    EXPECT_EQ(RecGetInt(pc, A_OBJAPP_PRIOR), RecGetInt(Common(link), A_OBJAPP_PRIOR) + 1);
    // The default space's pattern list is empty: -1 lists every graph object but patterns.
    EXPECT_EQ(Take(FGetObjectsInNetByType(net_, -1)), std::vector<void*>{link});
}

TEST_F(CreateTest, SlavePatternTakesTheLinkColour) {
    Record* model = RecCreateTYPEMOTIF();
    // This flag ties the pattern to its link. The link is given only a line colour, 4, yet the
    // pattern must get that value once for each of its four colour codes.
    RecSetInt(model, A_TYPEMOTIF_ASSERVI, 1);
    void* link = FCreateLink(FLineColor, 4, FPatternModel, model, 0);
    Record* pattern = RecFirstMember(R_ARC_MOTIF, R(link));
    ASSERT_NE(pattern, nullptr);
    Record* pg = RecFirstMember(R_OBJAPP_OBJGRAPH, GetObjectCommonRecord(pattern));
    for (int code : {FLineColor, FFillColor, FTextColor, FMarkerColor}) {
        const auto e = Entries(pg, code);
        ASSERT_EQ(e.size(), 1u) << code;
        EXPECT_EQ(RecGetInt(e[0], A_EFFDIR_VALINT), 4);
    }
}

TEST_F(CreateTest, ParallelLinkRunsTheOtherWayWithItsEndsSwapped) {
    void* a = Node(u"A");
    void* b = Node(u"B", 10, 0);
    void* ref = FCreateLink(FOriginNode, a, FExtremityNode, b, FOriginPortNumber, 2, 0);
    SetEventMask(0x20 | 0x400);
    const auto mark = Mark();
    // With F_NOT_ORIENTED the new link runs from B to A. Port numbers follow their node and not
    // their end: port 2 was the origin port at A and becomes the extremity port, while B had none
    // and gives 0.
    void* par = FCreateParallelLink(ref, 5.0, 0.0, FOrientation, F_NOT_ORIENTED, FLineColor, 3,
                                    1199, F_RELATIVE, 0);
    ASSERT_NE(par, nullptr) << FErrorCode;
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(par)), R(b));
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(par)), R(a));
    EXPECT_EQ(RecGetInt(R(par), A_ARC_PEXT), 2) << "the port stays with node A";
    EXPECT_EQ(RecGetInt(R(par), A_ARC_PORIG), 0);
    // The parallel link is a child of the reference link's common record, and the first offset
    // argument is stored as its x.
    EXPECT_EQ(RecGetOwner(R_OBJAPP_OBJAPP, Common(par)), Common(ref));
    EXPECT_EQ(RecGetDouble(Common(par), A_OBJAPP_X), 5.0);
    EXPECT_EQ(RecGetInt(R(par), A_ARC_ESPMODE), F_RELATIVE);
    // One 41 and one 1041 are all that is posted. The ends give no 1032, although the 0x400 in the
    // mask lets those through in the link tests above.
    EXPECT_EQ(Codes(EventsSince(mark)), (std::vector<int>{41, 1041}));

    // With no orientation code the parallel keeps the direction of its reference, so node A and
    // port 2 stay at the origin. With no 1199 code the spacing mode is F_ABSOLUTE.
    void* same = FCreateParallelLink(ref, -5.0, 0.0, 0);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(same)), R(a));
    EXPECT_EQ(RecGetInt(R(same), A_ARC_ESPMODE), F_ABSOLUTE);
    EXPECT_EQ(RecGetInt(R(same), A_ARC_PORIG), 2);
}

TEST_F(CreateTest, SublinkIsASectionOfItsParentAndNeverMovable) {
    void* a = Node(u"A");
    void* b = Node(u"B", 10, 0);
    void* parent = FCreateLink(FOriginNode, a, FExtremityNode, b, FPriority, 10, 0);
    // The mask is wide open, covering the bits used in the other event tests, so the empty result
    // below means that a sublink posts nothing and not that its events were filtered out.
    SetEventMask(0xFFFF);
    const auto mark = Mark();
    void* sub = FCreateSublink(parent, a, b, FObjectName, u"S", FMobility, 1, 0);
    ASSERT_NE(sub, nullptr) << FErrorCode;
    EXPECT_TRUE(EventsSince(mark).empty());
    // Parent and sublink are not linked directly: the parent owns a section record, and the
    // section in turn has the sublink as its member.
    Record* section = RecFirstMember(R_ARC_TRONCON, R(parent));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(RecFirstMember(R_TRONCON_ARC, section), R(sub));
    // One above the parent's 10, just as a pattern stands one above its link.
    EXPECT_EQ(RecGetInt(Common(sub), A_OBJAPP_PRIOR), 11);
    EXPECT_EQ(IsMovable(Common(sub)), 0) << "FMobility has no value for a sublink";
    EXPECT_EQ(OwnEntry(sub, FMobility), 0);
    EXPECT_EQ(FGetObjectByName(F_LINK_TYPE, u"S"), sub);
    // The nodes may be given in either order. The new section goes to the front of the parent's
    // chain, so a changed first member shows that the second sublink did not reuse the existing
    // section.
    void* second = FCreateSublink(parent, b, a, 0);
    EXPECT_NE(RecFirstMember(R_ARC_TRONCON, R(parent)), section) << "one section per sublink";
    EXPECT_NE(second, nullptr);
}

TEST_F(CreateTest, LinkOnACompactedNodeIsHiddenAndFolded) {
    void* a = Node(u"A");
    void* b = Node(u"B");
    void* c = Node(u"C");
    // The fold is built by hand: a link without ends becomes the owner of both nodes, which marks
    // them as compacted under it. Node C stays outside.
    void* folding = FCreateLink(0);
    RecInsertMember(R_ARC_NOEUD, R(folding), R(a));
    RecInsertMember(R_ARC_NOEUD, R(folding), R(b));
    void* inside = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(RecGetInt(Graphics(inside)[0], A_OBJGRAPH_STATUT), 5);
    EXPECT_EQ(RecGetOwner(R_ARC_ARC_FOLDED, R(inside)), R(folding));
    // One end is folded and the other is not. With argument checking on this is refused with 315;
    // the next test joins such a pair with checking off.
    EXPECT_EQ(FCreateLink(FOriginNode, a, FExtremityNode, c, 0), nullptr);
    EXPECT_EQ(FErrorCode, 315);
    RecRemoveMember(R_ARC_ARC_FOLDED, R(folding), R(inside));
    RecRemoveMember(R_ARC_NOEUD, R(folding), R(a));
    RecRemoveMember(R_ARC_NOEUD, R(folding), R(b));
}

// Whichever end is given first decides the filing, checked or not; unchecked, ends folded apart
// are joined and the link goes with its origin's fold.
TEST_F(CreateTest, ALinkIsFiledUnderTheFoldOfItsFirstEnd) {
    void* a = Node(u"A");
    void* b = Node(u"B");
    void* free = Node(u"F");
    void* folding = FCreateLink(0);
    RecInsertMember(R_ARC_NOEUD, R(folding), R(a));
    RecInsertMember(R_ARC_NOEUD, R(folding), R(b));
    struct Row {
        const char* what;
        void* origin;
        void* extremity;
        int checking;
        bool folded;
    };
    // Where both ends are given, the origin comes first and decides: with A folded and F free, A
    // to F is filed under the fold and F to A is not. The extremity decides only when there is no
    // origin. The pairs that mix folded and free run unchecked, since checking would refuse them.
    const Row rows[] = {
        {"origin only", a, nullptr, 1, true},
        {"extremity only", nullptr, a, 1, true},
        {"both folded", a, b, 1, true},
        {"both folded, unchecked", a, b, 0, true},
        {"origin folded, unchecked", a, free, 0, true},
        {"extremity folded, unchecked", free, a, 0, false},
        {"none folded", free, nullptr, 1, false},
    };
    for (const Row& row : rows) {
        SetArgumentChecking(row.checking);
        // A null in the row means that the code for that end is left out of the list altogether,
        // not that a null node is passed.
        void* link = row.extremity == nullptr ? FCreateLink(FOriginNode, row.origin, 0)
                     : row.origin == nullptr
                         ? FCreateLink(FExtremityNode, row.extremity, 0)
                         : FCreateLink(FOriginNode, row.origin, FExtremityNode, row.extremity, 0);
        SetArgumentChecking(1);
        ASSERT_NE(link, nullptr) << row.what;
        EXPECT_EQ(RecGetInt(Graphics(link)[0], A_OBJGRAPH_STATUT) == 5, row.folded) << row.what;
        EXPECT_EQ(RecGetOwner(R_ARC_ARC_FOLDED, R(link)), row.folded ? R(folding) : nullptr)
            << row.what;
        // Taking the link out again leaves the fold without links, so each row starts from the
        // same state.
        if (row.folded) RecRemoveMember(R_ARC_ARC_FOLDED, R(folding), R(link));
    }
    RecRemoveMember(R_ARC_NOEUD, R(folding), R(a));
    RecRemoveMember(R_ARC_NOEUD, R(folding), R(b));
}

// A node being deleted, or a node record that lost its common record, is no end for a link,
// at either end; nothing is made.
TEST_F(CreateTest, ALinkEndMustBeANodeThatIsNotGoing) {
    void* a = Node(u"A");
    void* dying = Node(u"D");
    // Only the mark is set; the record stays in place and can still be read. The refusal must
    // therefore come from testing the mark, and the mark is cleared again at the end.
    SetBeingDeleted(Common(dying), 1);
    Record* bare = RecCreateNOEUD(nullptr);
    auto linkCount = [] {
        std::size_t n = 0;
        // The walk over all link records ends at null or at the list head of the type, which is
        // not a link and must not be counted.
        for (Record* r = RecFirstOfType(T_ARC); r != nullptr && r != RecTypeHead(T_ARC);
             r = RecNextOfType(T_ARC, r))
            ++n;
        return n;
    };
    const std::size_t links = linkCount();
    for (void* end : {dying, static_cast<void*>(bare)}) {
        EXPECT_EQ(FCreateLink(FOriginNode, end, FExtremityNode, a, 0), nullptr);
        EXPECT_EQ(FErrorCode, 301);
        EXPECT_EQ(FCreateLink(FOriginNode, a, FExtremityNode, end, 0), nullptr);
        EXPECT_EQ(FErrorCode, 301);
    }
    EXPECT_EQ(linkCount(), links);
    SetBeingDeleted(Common(dying), 0);
    RecDeleteRecord(bare);
}

TEST_F(CreateTest, AssignedFlagsComeWithTheirPoles) {
    Record* model = RecCreateCLASSE();
    RecSetInt(model, A_CLASSE_TYPECL, 19);
    RecSetInt(model, A_CLASSE_VISIB, 1);
    // The flag is placed relative to its node: the node at x 1.0 plus this 2.0 gives the 3.0
    // expected below.
    RecSetDouble(model, A_CLASSE_DELTAX, 2.0);
    // The assignment joins the flag model to the default node group, so a node created afterwards
    // gets a flag and a pole without asking for either.
    Record* assignment = RecCreateASSDRAP(GetDefaultNodeGroup(), model);
    RecSetInt(assignment, A_ASSDRAP_VISIB, 1);
    // A value of -1 means that nothing is set: the pole gets no line colour entry. The line style
    // 4 on the next line does produce one entry.
    RecSetInt(assignment, A_ASSDRAP_COULIG, -1);
    RecSetInt(assignment, A_ASSDRAP_TYPELIG, 4);
    RecSetDouble(assignment, A_ASSDRAP_EPAISLIG, -1.0);
    void* node = FCreateNode(1.0, 1.0, 0);
    // The flag is found as a child of the node's common record, while the pole hangs from the node
    // record itself, so the two are reached through different chains.
    Record* flag = RecFirstMember(R_OBJAPP_OBJAPP, Common(node));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(RecGetInt(flag, A_OBJAPP_TYPEAPP), T_DRAPEAU);
    EXPECT_EQ(RecGetDouble(flag, A_OBJAPP_X), 3.0);
    EXPECT_NE(RecFirstMember(R_OBJAPP_ELTCLASSE, flag), nullptr) << "member of its model";
    Record* pole = RecFirstMember(R_NOEUD_HAMPE, R(node));
    ASSERT_NE(pole, nullptr);
    Record* pg = RecFirstMember(R_OBJAPP_OBJGRAPH, GetObjectCommonRecord(pole));
    ASSERT_NE(pg, nullptr);
    EXPECT_TRUE(Entries(pg, FLineColor).empty());
    EXPECT_EQ(Entries(pg, FLineStyle).size(), 1u);
    RecDeleteRecord(assignment);
}

// ---- Refused calls: the error, nothing created ----

struct Refusal {
    const char* what;
    int code;
};

TEST_F(CreateTest, RefusedCallsCreateNothing) {
    void* a = Node(u"A");
    void* b = Node(u"B");
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    void* other = Node(u"C");
    Record* group = GetDefaultNodeGroup();
    Record* gone = RecCreateTYPEMOTIF();
    SetBeingDeleted(gone, 1);
    // The pointer is kept after its record is deleted, to serve as a stale handle in the cases
    // below.
    Record* freed = R(FCreateNode(0, 0, 0));
    RecDeleteRecord(freed); // a handle to a deleted node
    int dummy = 0;
    const double pts[] = {1, 2};

    struct Case {
        const char* what;
        int code;
        // The cases are plain function pointers, and a lambda that captures cannot become one.
        // Every handle is therefore passed to every case, which names only those it uses.
        void* (*call)(void* a, void* b, void* link, void* other, void* group, void* gone,
                      void* freed, void* dummy, const double* pts);
    };
    const Case cases[] = {
        {"subnet of a node", 201,
         [](void* a, void*, void*, void*, void*, void*, void*, void*, const double*) {
             return FCreateSubnet(a, 0);
         }},
        {"subnet of garbage", 201,
         [](void*, void*, void*, void*, void*, void*, void*, void* d, const double*) {
             return FCreateSubnet(d, 0);
         }},
        {"link end not a node", 301,
         [](void*, void*, void* l, void*, void*, void*, void*, void*, const double*) {
             return FCreateLink(FOriginNode, l, 0);
         }},
        {"link end a group", 301,
         [](void*, void*, void*, void*, void* g, void*, void*, void*, const double*) {
             return FCreateLink(FExtremityNode, g, 0);
         }},
        {"link to a deleted node", 301,
         [](void* a, void*, void*, void*, void*, void*, void* f, void*, const double*) {
             return FCreateLink(FOriginNode, a, FExtremityNode, f, 0);
         }},
        {"pattern model being deleted", 410,
         [](void*, void*, void*, void*, void*, void* gone, void*, void*, const double*) {
             return FCreateLink(FPatternModel, gone, 0);
         }},
        {"points array of 0", 1111,
         [](void*, void*, void*, void*, void*, void*, void*, void*, const double* p) {
             return FCreateLink(FLinkPointsArray, 0, p, 0);
         }},
        {"points array without points", 1111,
         [](void*, void*, void*, void*, void*, void*, void*, void*, const double*) {
             // The count is valid and only the pointer is null, so this case reaches a different
             // test from the count of 0 above. The cast gives the null the pointer type that the
             // list expects.
             return FCreateLink(FLinkPointsArray, 2, static_cast<const double*>(nullptr), 0);
         }},
        {"parallel to a node", 401,
         [](void* a, void*, void*, void*, void*, void*, void*, void*, const double*) {
             return FCreateParallelLink(a, 1.0, 0.0, 0);
         }},
        {"sublink of a node", 401,
         [](void* a, void* b, void*, void*, void*, void*, void*, void*, const double*) {
             return FCreateSublink(a, a, b, 0);
         }},
        {"sublink end not a node", 301,
         [](void*, void* b, void* l, void*, void*, void*, void*, void*, const double*) {
             // The parent is a valid link here, so the call gets past the test that gives 401 and
             // fails on the end node instead.
             return FCreateSublink(l, l, b, 0);
         }},
        {"sublink node off the parent", 321,
         [](void* a, void*, void* l, void* o, void*, void*, void*, void*, const double*) {
             // Node C is a live node of the same net, but the parent link does not touch it. That
             // has its own code, apart from the 301 for something that is no node.
             return FCreateSublink(l, a, o, 0);
         }},
    };
    for (const Case& c : cases) {
        const auto before = Live();
        EXPECT_EQ(c.call(a, b, link, other, group, gone, freed, &dummy, pts), nullptr) << c.what;
        EXPECT_EQ(FErrorCode, c.code) << c.what;
        EXPECT_EQ(Live(), before) << c.what;
    }
    SetBeingDeleted(gone, 0);

    // A net being deleted, then no current net, then a closed engine.
    SetBeingDeleted(net_, 1);
    auto before = Live();
    EXPECT_EQ(FCreateNode(0, 0, 0), nullptr);
    EXPECT_EQ(FErrorCode, 201);
    EXPECT_EQ(FCreateLink(0), nullptr);
    EXPECT_EQ(FErrorCode, 201);
    EXPECT_EQ(Live(), before);
    SetBeingDeleted(net_, 0);
    SetCurrentNet(nullptr);
    EXPECT_EQ(FCreateNode(0, 0, 0), nullptr);
    EXPECT_EQ(FErrorCode, 201);
    EXPECT_EQ(Live(), before);
    FSetCurrentNet(net_);
}

TEST_F(CreateTest, ALinkNeverJoinsANodeOfAnotherNet) {
    void* mine = Node(u"mine");
    void* other = FCreateNet(FObjectName, u"other", 0);
    FSetCurrentNet(other);
    void* stranger = Node(u"stranger");
    void* stranger2 = Node(u"stranger2");
    FSetCurrentNet(net_);
    const struct {
        const char* what;
        void* origin;
        void* extremity;
    } cases[] = {
        {"origin of another net", stranger, mine},
        {"extremity of another net", mine, stranger},
        {"both ends in another net than the current", stranger, stranger2},
        {"one loose end, the other of another net", nullptr, stranger},
    };
    for (const auto& c : cases) {
        // The refusal does not depend on argument checking. With checking on it reports the error;
        // with checking off the call still returns null and creates nothing, but leaves the error
        // code at 0.
        for (int checking : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + (checking ? ", checking on" : ", checking off"));
            const auto before = Live();
            // With checking off the call sets no code, so one left by the round before would be
            // mistaken for its result.
            FErrorCode = 0;
            SetArgumentChecking(checking);
            void* link = FCreateLink(FOriginNode, c.origin, FExtremityNode, c.extremity, 0);
            SetArgumentChecking(1);
            EXPECT_EQ(link, nullptr);
            EXPECT_EQ(FErrorCode, checking ? FERR_NODES_IN_DIFFERENT_NETWORKS : 0);
            EXPECT_EQ(Live(), before);
        }
    }
    // The same two nodes were refused above while another net was current. It is not enough that
    // the ends share a net: it must be the current one.
    FSetCurrentNet(other);
    void* link = FCreateLink(FOriginNode, stranger, FExtremityNode, stranger2, 0);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FGetObjectNet(link), other);
    FSetCurrentNet(net_);
}

TEST_F(CreateTest, EveryFailingTestIsReported) {
    std::vector<int> reported;
    // The callback is a plain function and cannot capture the local vector, so it reaches it
    // through this static pointer. The callback is removed before the vector goes out of scope.
    static std::vector<int>* sink;
    sink = &reported;
    SetErrorCallback([](int code) { sink->push_back(code); });
    SetCurrentNet(nullptr);
    EXPECT_EQ(FCreateNode(0, 0, 0), nullptr);
    // One call reports two codes: a failed test does not stop the ones after it. FErrorCode keeps
    // the last, which is why the refusals elsewhere see 201 and not 200.
    EXPECT_EQ(reported, (std::vector<int>{200, 201}));
    SetErrorCallback(nullptr);
    FSetCurrentNet(net_);

    // A closed engine does not end the tests either; the last code stays.
    FCloseVesk();
    EXPECT_EQ(FCreateNode(0, 0, 0), nullptr);
    // For nodes and links a later test also fails on the closed engine and overwrites its code
    // with 201. Nets, subnets and lists have no such later failure and end on 10.
    EXPECT_EQ(FErrorCode, 201);
    EXPECT_EQ(FCreateLink(0), nullptr);
    EXPECT_EQ(FErrorCode, 201);
    EXPECT_EQ(FCreateNet(0), nullptr);
    EXPECT_EQ(FErrorCode, 10);
    EXPECT_EQ(FCreateSubnet(nullptr, 0), nullptr);
    EXPECT_EQ(FErrorCode, 10);
    EXPECT_EQ(FCreateList(), nullptr);
    EXPECT_EQ(FErrorCode, 10);
    EXPECT_EQ(FGetObjectByName(F_NODE_TYPE, u"A"), nullptr);
    ASSERT_EQ(FOpenVesk(nullptr), 610); // the fixture verifies and closes an open engine
}

TEST_F(CreateTest, UnknownCodesHaveNoValueAndLongNamesAreKept) {
    // 1175 is not a link code: its value 1171 is read as the next code, FObjectName.
    void* link = FCreateLink(FResizing, FObjectName, u"L", 0);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(FGetObjectByName(F_LINK_TYPE, u"L"), link);
    EXPECT_EQ(IsResizable(Common(link)), 1) << "the group's bit stays";

    const std::u16string longName(100000, u'x');
    void* node = FCreateNode(0, 0, FObjectName, longName.c_str(), 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(FGetObjectByName(F_NODE_TYPE, longName.c_str()), node);
    // The name without its first character is 99999 times the same letter. A lookup that compared
    // only a shortened part of the name would take the two for equal and find the node.
    EXPECT_EQ(FGetObjectByName(F_NODE_TYPE, longName.substr(1).c_str()), nullptr);
}

} // namespace
} // namespace vesk::testing
