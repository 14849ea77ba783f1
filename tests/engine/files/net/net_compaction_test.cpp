// Compaction nodes travel with the nodes they fold, and the links the engine made while folding
// are named by the chain of links folded into them.
#include "net_support.h"

namespace {

using namespace vesk;
using namespace vesk::testing;

class NetCompaction : public NetFileTest {
  protected:
    // The link the engine made for a link when it folded one of its ends.
    static Record* Representative(void* link) { return RecGetOwner(R_ARC_ARC_NODECOMP, R(link)); }
};

// a - b - c - d: b and c fold into k1, k1 and d into k2, so the link from a runs a -> k2 and
// holds the link a -> k1, which holds ab.
TEST_F(NetCompaction, ANestedFoldAndItsChainComeBack) {
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    void* b = FCreateNode(10.0, 0.0, FObjectName, u"b", 0);
    void* c = FCreateNode(20.0, 0.0, FObjectName, u"c", 0);
    void* d = FCreateNode(30.0, 0.0, FObjectName, u"d", 0);
    void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"ab", 0);
    FCreateLink(FOriginNode, b, FExtremityNode, c, FObjectName, u"bc", 0);
    FCreateLink(FOriginNode, c, FExtremityNode, d, FObjectName, u"cd", 0);
    void* k1 = Fold(15.0, 5.0, {b, c}, u"k1");
    ASSERT_NE(k1, nullptr);
    Record* r1 = Representative(ab);
    ASSERT_NE(r1, nullptr);
    FSetObjectAttribute(r1, FObjectName, u"r1", 0);
    void* k2 = Fold(20.0, 10.0, {k1, d}, u"k2");
    ASSERT_NE(k2, nullptr);
    Record* r2 = Representative(r1);
    ASSERT_NE(r2, nullptr);
    FSetObjectAttribute(r2, FObjectName, u"r2", 0);
    ASSERT_EQ(FErrorCode, 0);

    FSaveNet(net_, u"k", FTopology, 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::string res = Saved("k.RES");
    EXPECT_NE(res.find("BEGIN_COMPACTION_NODE\n"
                       "\tFXPosition\t15.000000\n"
                       "\tFYPosition\t5.000000\n"
                       "\tBEGIN_LIST\n"
                       "\t\t\t\"b\"\n"
                       "\t\t\t\"c\"\n"
                       "\tEND_LIST\n"
                       "\tFObjectName\t\"k1\"\n"
                       "END_COMPACTION_NODE\n\n"),
              std::string::npos)
        << res;
    EXPECT_NE(res.find("BEGIN_COMPACTION_NODE_LINK\n"
                       "\tFCompactedLink\tLINK (\"r1\", \"ab\")\n"
                       "\tFObjectName\t\"r2\"\n"
                       "END_COMPACTION_NODE_LINK\n\n"),
              std::string::npos)
        << res;

    void* loaded = FLoadNet(u"k", FTopology, 0);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(FErrorCode, 0);
    FSetCurrentNet(loaded);
    void* lk1 = Node(u"k1");
    void* lk2 = Node(u"k2");
    ASSERT_NE(lk1, nullptr);
    ASSERT_NE(lk2, nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_NOEUD, R(Node(u"b"))), R(lk1));
    EXPECT_EQ(RecGetOwner(R_NOEUD_NOEUD, R(lk1)), R(lk2));
    void* lr1 = Link(u"r1");
    void* lr2 = Link(u"r2");
    ASSERT_NE(lr1, nullptr);
    ASSERT_NE(lr2, nullptr);
    EXPECT_EQ(Representative(Link(u"ab")), R(lr1));
    EXPECT_EQ(Representative(lr1), R(lr2));
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(lr2)), R(lk2));
    FSaveNet(loaded, u"again", FTopology, 0);
    EXPECT_EQ(Saved("again.RES"), res);
}

// A chain longer than the folding climbs past the top and names nothing: the load goes on.
TEST_F(NetCompaction, AChainLongerThanTheFoldingNamesNothing) {
    Put("c.RES", "BEGIN_NET NET (\"x\")\n"
                 "BEGIN_NODE FXPosition 0.0 FYPosition 0.0 FObjectName \"a\" END_NODE\n"
                 "BEGIN_NODE FXPosition 1.0 FYPosition 0.0 FObjectName \"b\" END_NODE\n"
                 "BEGIN_LINK FObjectName \"ab\" FOriginNode NODE (\"a\")\n"
                 " FExtremityNode NODE (\"b\") END_LINK\n"
                 "BEGIN_COMPACTION_NODE_LINK FCompactedLink LINK (\"x\" \"y\" \"ab\")\n"
                 " FObjectName \"r\"\n"
                 "END_COMPACTION_NODE_LINK\n"
                 "END_NET\n");
    void* loaded = FLoadNet(u"c", FTopology, 0);
    ASSERT_NE(loaded, nullptr);
    FSetCurrentNet(loaded);
    EXPECT_EQ(Link(u"r"), nullptr);
    EXPECT_NE(Link(u"ab"), nullptr);
}

} // namespace
