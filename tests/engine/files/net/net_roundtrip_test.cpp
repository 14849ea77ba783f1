/*
 * Saves small nets to text files, loads them back as new nets and checks the result twice: the
 * objects one by one, then the text of a second save against the first. Equal texts show that the
 * load kept what the writer puts down, which checks on single objects could miss. The saved net is
 * the fixture's net_, and after a load the tests make the loaded net current, because the lookups
 * by name are not told which net to search.
 */
#include "net_support.h"

#include "graph/links/link_points.h"

#include <cmath>

namespace {

using namespace vesk;
using namespace vesk::testing;

class NetRoundTrip : public NetFileTest {
  protected:
    // Three named nodes, a link a -> b with three points (the middle segment hidden), a link
    // from c with a free extremity, a parallel link beside a -> b, a node on it and a port.
    void BuildSample() {
        a_ = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
        b_ = FCreateNode(100.0, 0.0, FObjectName, u"b", FObjectNumber, 7, 0);
        c_ = FCreateNode(50.0, 80.0, FObjectName, u"c", 0);
        ab_ = FCreateLink(FOriginNode, a_, FExtremityNode, b_, FObjectName, u"ab", 0);
        // A position of 0 adds the point after those already there: the loaded link gives 10, 10
        // as point 1 and 30, 10 as point 3.
        FAddLinkPoint(ab_, 0, FLinkPoint, 10.0, 10.0, 0);
        FAddLinkPoint(ab_, 0, FLinkPoint, 20.0, 20.0, 0);
        FAddLinkPoint(ab_, 0, FLinkPoint, 30.0, 10.0, 0);
        free_ = FCreateLink(FOriginNode, c_, FObjectName, u"loose", 0);
        // An end given as a point ties the link to no node; after a load its extremity owner is
        // null.
        FChangeLinkEndpoint(free_, F_EXTREMITY, FPoint, 60.0, 120.0, 0);
        parallel_ = FCreateParallelLink(ab_, 5.0, 0.0, FObjectName, u"beside", 0);
        // Its place is worked out by the engine from the fraction 0.5, so the load test reads the
        // expected x and y from this node instead of writing them down.
        onLink_ = FCreateNodeOnLink(ab_, 0.5, F_RELATIVE, FObjectName, u"mid", 0);
        port_ = FCreatePort(a_, 3, 2027 /* link port */, FObjectName, u"pa", 0);
    }
    // Handles filled by BuildSample; they stay null in a test that builds its own net.
    void* a_ = nullptr;
    void* b_ = nullptr;
    void* c_ = nullptr;
    void* ab_ = nullptr;
    void* free_ = nullptr;
    void* parallel_ = nullptr;
    void* onLink_ = nullptr;
    void* port_ = nullptr;
};

// Pins the exact text of a net file: tabs, blank lines, six decimals, and nodes before the link
// that refers to them by name.
TEST_F(NetRoundTrip, TheNetFileOfASmallNet) {
    void* a = FCreateNode(1.5, -2.0, FObjectName, u"a", FObjectNumber, 4, 0);
    void* b = FCreateNode(10.0, 0.0, FObjectName, u"b", 0);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"ab", 0);
    FAddLinkPoint(link, 0, FLinkPoint, 3.0, 4.0, 0);
    FAddLinkPoint(link, 0, FLinkPoint, 5.0, 6.0, 0);
    FSaveNet(net_, u"small", FTopology, 0);
    ASSERT_EQ(FErrorCode, 0);
    // Node b was given no number, so it has no FObjectNumber line. The points stand last to first:
    // 3, 4 was added before 5, 6 but is written below it.
    EXPECT_EQ(Saved("small.RES"), "FKeyType\tF_NAME\n\n"
                                  "BEGIN_NET\tNET (\"main\")\n\n"
                                  "FObjectName\t\"main\"\n\n"
                                  "BEGIN_NODE\n"
                                  "\tFXPosition\t1.500000\n"
                                  "\tFYPosition\t-2.000000\n"
                                  "\tFObjectName\t\"a\"\n"
                                  "\tFObjectNumber\t4\n"
                                  "END_NODE\n\n"
                                  "BEGIN_NODE\n"
                                  "\tFXPosition\t10.000000\n"
                                  "\tFYPosition\t0.000000\n"
                                  "\tFObjectName\t\"b\"\n"
                                  "END_NODE\n\n"
                                  "BEGIN_LINK\n"
                                  "\tFObjectName\t\"ab\"\n"
                                  "\tFOriginNode\tNODE (\"a\")\n"
                                  "\tFExtremityNode\tNODE (\"b\")\n"
                                  "\tFLinkPoint\t5.000000\t6.000000\n"
                                  "\tFLinkPoint\t3.000000\t4.000000\n"
                                  "END_LINK\n\n"
                                  "BEGIN_BOUND_OBJECTS\n"
                                  "END_BOUND_OBJECTS\n\n"
                                  "END_NET\n\n");
    // With FTopology alone this save makes neither of the two other files.
    EXPECT_EQ(Saved("small.DEP"), "<none>");
    EXPECT_EQ(Saved("small.VAR"), "<none>");
}

TEST_F(NetRoundTrip, ALoadGivesBackNamesPlacesLinksAndPoints) {
    BuildSample();
    FSaveNet(net_, u"sample", 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::string res = Saved("sample.RES");

    void* loaded = FLoadNet(u"sample", FTopology, FDependency, FDrawings, 0);
    ASSERT_EQ(FErrorCode, 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, net_);
    // The net current before the load is current again.
    EXPECT_EQ(FGetCurrentNet(), net_);

    FSetCurrentNet(loaded);
    // The first entry names std::tuple so that the type of the list can be deduced from it; the
    // braced entries after it convert to that type.
    for (const auto& [name, x, y] : {std::tuple{u"a", 0.0, 0.0},
                                     {u"b", 100.0, 0.0},
                                     {u"c", 50.0, 80.0},
                                     {u"mid", X(onLink_), Y(onLink_)}}) {
        void* node = Node(name);
        ASSERT_NE(node, nullptr) << text::ToUtf8(name);
        EXPECT_NEAR(X(node), x, 1e-6);
        EXPECT_NEAR(Y(node), y, 1e-6);
    }
    EXPECT_EQ(RecGetInt(Common(Node(u"b")), A_OBJAPP_NUM), 7);
    void* ab = Link(u"ab");
    ASSERT_NE(ab, nullptr);
    // The owners are compared with nodes looked up after the load, so a link still tied to the
    // saved net's nodes fails.
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(ab)), R(Node(u"a")));
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(ab)), R(Node(u"b")));
    // The points keep their order, first to last.
    ASSERT_EQ(FGetNumberOfLinkPoints(ab), 3);
    const double expected[3][2] = {{10, 10}, {20, 20}, {30, 10}};
    for (int i = 0; i < 3; ++i) {
        Record* p = GetLinkPoint(R(ab), i + 1);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(RecGetDouble(p, A_POINTARC_X), expected[i][0], 1e-6);
        EXPECT_NEAR(RecGetDouble(p, A_POINTARC_Y), expected[i][1], 1e-6);
    }
    void* loose = Link(u"loose");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(loose)), nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(loose)), R(Node(u"c")));
    void* beside = Link(u"beside");
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(FGetReferenceLink(beside), ab);
    EXPECT_EQ(FGetSuperLink(Node(u"mid")), ab);
    void* port = FGetObjectByName(F_PORT_TYPE, u"pa");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(RecGetOwner(R_OBJAPP_OBJAPP, Common(port)), Common(Node(u"a")));

    // Saved again, the loaded net gives the same file.
    FSaveNet(loaded, u"again", 0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(Saved("again.RES"), res);
    EXPECT_EQ(Saved("again.DEP"), Saved("sample.DEP"));
    EXPECT_EQ(Saved("again.VAR"), Saved("sample.VAR"));
}

} // namespace

namespace {

using namespace vesk;
using namespace vesk::testing;

// Settings of a node's own subsymbols travel as sub-graphic lines, each read back as it was set.
TEST_F(NetRoundTrip, SubsymbolSettingsComeBack) {
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    // Two settings on "lamp" and one on "mark" make three entries: one per setting, not one per
    // subsymbol.
    FSetSubsymbolObjectAttribute(a, u"S", u"lamp", FLineColor, 5);
    FSetSubsymbolObjectAttribute(a, u"S", u"lamp", FLineWidth, 2.5);
    FSetSubsymbolObjectAttribute(a, u"S", u"mark", FVisibility, 0);
    ASSERT_EQ(FErrorCode, 0);
    FSaveNet(net_, u"sub", FTopology, 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::string res = Saved("sub.RES");
    // The lines follow the order of the setting calls, and the visibility 0 is written as its
    // word, F_INVISIBLE.
    EXPECT_NE(res.find("\tFObjectName\t\"a\"\n"
                       "\tFSubGraphicEffect\t\"S\"   \"lamp\" \t\tFLineColor\t5\n"
                       "\tFSubGraphicEffect\t\"S\"   \"lamp\" \tFLineWidth\t2.500000\n"
                       "\tFSubGraphicEffect\t\"S\"   \"mark\" \tFVisibility\tF_INVISIBLE\n"
                       "END_NODE\n"),
              std::string::npos)
        << res;
    void* loaded = FLoadNet(u"sub", FTopology, 0);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(FErrorCode, 0);
    FSetCurrentNet(loaded);
    Record* g = FindObjectGraphic(Common(Node(u"a")), GetDefaultSpace());
    int entries = 0;
    // The walk ends at null or when the chain comes back to its owner g, whichever comes first.
    for (Record* e = RecFirstMember(R_OBJGRAPH_EFFSSFIG, g); e != nullptr && e != g;
         e = RecNextMember(R_OBJGRAPH_EFFSSFIG, e))
        ++entries;
    EXPECT_EQ(entries, 3);
    FSaveNet(loaded, u"again", FTopology, 0);
    EXPECT_EQ(Saved("again.RES"), res);
}

TEST_F(NetRoundTrip, ALoadedLinkGetsItsKeyWithTheEventsOfTheSettingCall) {
    // A link is made first, then given its name and number: each setting posts the attribute
    // event a caller's own setting call would, with the link and the value read.
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    void* b = FCreateNode(9.0, 0.0, FObjectName, u"b", 0);
    void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName,
                           u"a link with a name longer than any short string", 0);
    FSetObjectAttribute(ab, FObjectNumber, 12, 0);
    FSaveNet(net_, u"keyed", 0);
    ASSERT_EQ(FErrorCode, 0);

    // The mask is set after the save and the mark is taken just before the load, so the events
    // examined below hold nothing from the building calls above.
    SetEventMask(0x80); // the class of attribute events
    const auto mark = Mark();
    void* loaded = FLoadNet(u"keyed", FTopology, 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    FSetCurrentNet(loaded);
    void* link = Link(u"a link with a name longer than any short string");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(FGetObjectByNumber(F_LINK_TYPE, 12), link);
    std::vector<PostedEvent> set;
    // Code 133 with the new link as parameter 1 picks out the settings on this link; parameter 2
    // is the attribute and parameter 3 its value.
    for (const PostedEvent& e : EventsSince(mark))
        if (e.code == 133 && ObjectParam(e, 1) == link) set.push_back(e);
    // Exactly two, name before number: an event for a further attribute of the link would fail
    // here too.
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(IntParam(set[0], 2), FObjectName);
    // The text is read through the event's pointer after FLoadNet has returned, so it must outlive
    // the load. The name is too long for the inline buffer of a std::u16string.
    EXPECT_EQ(std::u16string(
                  static_cast<const char16_t*>(RecGetPointer(set[0].params[3], A_PARAMEVT_VALSTR))),
              u"a link with a name longer than any short string");
    EXPECT_EQ(IntParam(set[1], 2), FObjectNumber);
    EXPECT_EQ(IntParam(set[1], 3), 12);
}

} // namespace
