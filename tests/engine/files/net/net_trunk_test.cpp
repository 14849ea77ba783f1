// Trunks travel as their own section, their links as trunk links; the axis is never written.
#include "net_support.h"

#include "graph/create/trunk_links.h"

namespace {

using namespace vesk;
using namespace vesk::testing;

class NetTrunk : public NetFileTest {};

// Saves a net with one trunk, removes that trunk, loads the file and saves again once the first
// net is deleted; the second files must equal the first.
TEST_F(NetTrunk, ATrunkAndItsLinksComeBack) {
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    void* b = FCreateNode(100.0, 0.0, FObjectName, u"b", 0);
    void* trunk = FCreateTrunk(a, 0, b, 0, 10.0, 2.0, FObjectName, u"t", FLineColor, 3, FArrowMode,
                               F_ORIGIN, FDrawAtOrigin, 0.2, FPriority, 4, 0);
    ASSERT_NE(trunk, nullptr);
    FCreateLinkOnTrunk(trunk, FObjectName, u"t1", 0);
    FCreateLinkOnTrunk(trunk, FObjectName, u"t2", 0);
    // The model is not deleted with the trunk below, so the loaded trunk must end up tied to this
    // same record, which the .DEP file names as "dots".
    void* model = FCreatePatternModel(FSymbol, u"NULL", FObjectName, u"dots", 0);
    ASSERT_NE(model, nullptr);
    FSetTrunkAttribute(trunk, FPatternModel, model);
    ASSERT_EQ(FErrorCode, 0);
    FSaveNet(net_, u"t", 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::string res = Saved("t.RES");
    // The fifth and sixth arguments of the creating call, 10.0 and 2.0, come out as
    // FDistanceBetweenLinks and FLinkPointShift. Detectability, visibility and highlighting were
    // not given there but are written all the same.
    EXPECT_NE(res.find("BEGIN_TRUNK\n"
                       "\tFOriginNode\tNODE (\"a\")\n"
                       "\tFOriginPortNumber\t0\n"
                       "\tFExtremityNode\tNODE (\"b\")\n"
                       "\tFExtremityPortNumber\t0\n"
                       "\tFDistanceBetweenLinks\t10.000000\n"
                       "\tFLinkPointShift\t2.000000\n"
                       "\tFArrowMode\tF_ORIGIN\n"
                       "\tFDrawAtOrigin\t0.200000\n"
                       "\tFObjectName\t\"t\"\n"
                       "\tFDetectability\tF_DETECTABLE\n"
                       "\tFVisibility\tF_VISIBLE\n"
                       "\tFHighlighting\tF_NOT_HIGHLIGHTED\n"
                       "\tFPriority\t4\n"
                       "\tFLineColor\t3\n"
                       "END_TRUNK\n\n"
                       "BEGIN_TRUNK_LINK\n"
                       "\tTRUNK (\"t\")\n"
                       "\tFObjectName\t\"t1\"\n"),
              std::string::npos)
        << res;
    // The axis is no link of its own in the file.
    EXPECT_EQ(res.find("BEGIN_LINK\n"), std::string::npos) << res;
    EXPECT_NE(Saved("t.DEP").find("PATTERN\tPATTERN_MODEL (\"dots\")\tTRUNK (\"t\")\n"),
              std::string::npos);

    // The trunk of the loaded net is a new group: the name goes to it once the old one is gone.
    FDeleteTrunk(trunk);
    ASSERT_EQ(FErrorCode, 0);
    void* loaded = FLoadNet(u"t", FTopology, FDependency, 0);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(FErrorCode, 0);
    FSetCurrentNet(loaded);
    void* t = FGetObjectByName(F_GROUP_TYPE, u"t");
    ASSERT_NE(t, nullptr);
    Record* axis = GetTrunkAxis(R(t));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, axis), R(Node(u"a")));
    void* t2 = Link(u"t2");
    ASSERT_NE(t2, nullptr);
    // A trunk link belongs to the trunk's axis rather than to the group itself.
    EXPECT_EQ(RecGetOwner(R_OBJAPP_OBJAPP, Common(t2)), GetObjectCommonRecord(axis));
    EXPECT_EQ(RecGetOwner(R_TYPEMOTIF_CLASSE, R(t)), R(model));
    FSetCurrentNet(net_);
    // With the first net gone, the second save has to draw on the loaded net. net_ is cleared
    // because its handle is dead from here on.
    FDeleteNet(net_);
    net_ = nullptr;
    FSaveNet(loaded, u"again", 0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(Saved("again.RES"), res);
    EXPECT_EQ(Saved("again.DEP"), Saved("t.DEP"));
}

} // namespace
