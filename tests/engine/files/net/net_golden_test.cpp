// The core fixture net against its golden files: written byte for byte, loaded from them into a
// fresh engine, compared object by object and written again to the same bytes.
#include "checkout.h"
#include "net_support.h"

#include <filesystem>

#include "attributes/properties/label_attributes.h"
#include "graph/create/flag_create.h"
#include "graph/links/link_points.h"

namespace {

using namespace vesk;
using namespace vesk::testing;
namespace fs = std::filesystem;

// The golden files of the core fixture net.
fs::path GoldenDir() {
    return SourcePath("tests/engine/files/net/golden");
}

constexpr int kObjectEnd = 2043;
constexpr const char* kExtensions[] = {".RES", ".DEP", ".VAR", ".CGM"};

class NetGolden : public NetFileTest {
  protected:
    // What a context holds and a net file does not: the group and the property, made alike in
    // every engine the fixture meets.
    void Context() {
        depot_ = FCreateGroup(F_NODE_TYPE, FObjectName, u"depot", 0);
        load_ = FCreateProperty(FDefaultNodeGroup, F_DISCRETE, 1, FObjectName, u"load",
                                FLabelDisplayMode, F_PROPERTY_VALUE, 0);
        FAddDiscreteFilter(load_, 1, FDiscreteFilter, u"light", 1, FGraphicEffect, FLineColor, 3,
                           FDiscreteFilter, u"busy", 2, FGraphicEffect, FLineColor, 2, 0);
        ASSERT_NE(depot_, nullptr);
        ASSERT_NE(load_, nullptr);
    }
    // Three stations, a link a -> b through three points, a link c -> b whose extremity is a free
    // point, a drawing of its own picture, a flag on b whose pole ends at a free point, a, b in the
    // depot group, the load of a and b with a's label moved.
    void Build() {
        Context();
        void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", FObjectNumber, 1, 0);
        void* b = FCreateNode(100.0, 0.0, FObjectName, u"b", 0);
        void* c = FCreateNode(50.0, 80.0, FObjectName, u"c", 0);
        void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"ab", 0);
        FAddLinkPoint(ab, 0, FLinkPoint, 10.0, 10.0, 0);
        FAddLinkPoint(ab, 0, FSegmentVisibility, 0, FLinkPoint, 20.0, 20.0, 0);
        FAddLinkPoint(ab, 0, FLinkPoint, 30.0, 10.0, 0);
        void* loose = FCreateLink(FOriginNode, c, FExtremityNode, b, FObjectName, u"loose", 0);
        FChangeLinkEndpoint(loose, F_EXTREMITY, FPoint, 60.0, 120.0, 0);
        void* plan = FCreateDrawing(40.0, 40.0, FObjectName, u"plan", 0);
        const double xy[] = {0.0, 0.0, 8.0, 0.0, 8.0, 4.0};
        FAddDrawingItem(plan, 0, FPolyline, FPointsArray, 3, xy, 0);
        FAddDrawingItem(plan, 0, FRectangle, 1.0, 1.0, 3.0, 2.0, 0);
        FCreateFlag(FDefaultFlagModel, 2056, b, 0);
        FChangePoleEndpoint(FGetObjectPole(FDefaultFlagModel, b), kObjectEnd, FPoint, 95.0, 5.0, 0);
        FInsertObjectInGroup(depot_, a);
        FInsertObjectInGroup(depot_, b);
        FSetPropertyValue(load_, a, 1);
        FSetPropertyValue(load_, b, 2);
        FMoveLabel(a, load_, 3.0, -4.0, 0);
        ASSERT_EQ(FErrorCode, 0);
    }
    static std::string Golden(const char* extension) {
        return Raw((GoldenDir() / (std::string("core") + extension)).string());
    }
    void* depot_ = nullptr;
    void* load_ = nullptr;
};

TEST_F(NetGolden, TheCoreNetWritesItsGoldenFiles) {
    Build();
    FSaveNet(net_, u"core", 0);
    ASSERT_EQ(FErrorCode, 0);
    for (const char* extension : kExtensions) {
        EXPECT_EQ(Raw(std::string("core") + extension), Golden(extension))
            << extension << "\n"
            << Saved(std::string("core") + extension);
    }
}

TEST_F(NetGolden, TheGoldenFilesLoadIntoAFreshEngineAndWriteThemselvesAgain) {
    FCloseVesk();
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    Context();
    const fs::path golden = GoldenDir() / "core";
    void* loaded = FLoadNet(text::FromUtf8(golden.string()).c_str(), FTopology, FDependency,
                            FPropertyValues, FDrawings, FRerouters, FLabels, 0);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(FErrorCode, 0);
    FSetCurrentNet(loaded);

    for (const auto& [name, x, y] :
         {std::tuple{u"a", 0.0, 0.0}, {u"b", 100.0, 0.0}, {u"c", 50.0, 80.0}}) {
        void* node = Node(name);
        ASSERT_NE(node, nullptr) << text::ToUtf8(name);
        EXPECT_NEAR(X(node), x, 1e-6);
        EXPECT_NEAR(Y(node), y, 1e-6);
    }
    EXPECT_EQ(RecGetInt(Common(Node(u"a")), A_OBJAPP_NUM), 1);
    void* ab = Link(u"ab");
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(ab)), R(Node(u"a")));
    ASSERT_EQ(FGetNumberOfLinkPoints(ab), 3);
    const double points[3][3] = {{10, 10, 1}, {20, 20, 0}, {30, 10, 1}};
    for (int i = 0; i < 3; ++i) {
        Record* p = GetLinkPoint(R(ab), i + 1);
        EXPECT_NEAR(RecGetDouble(p, A_POINTARC_X), points[i][0], 1e-6) << i;
        EXPECT_NEAR(RecGetDouble(p, A_POINTARC_Y), points[i][1], 1e-6) << i;
        EXPECT_EQ(RecGetInt(p, A_POINTARC_MODE), points[i][2]) << i;
    }
    void* loose = Link(u"loose");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(RecGetInt(R(loose), A_ARC_PEXT), -1);
    EXPECT_NEAR(X(Node(u"b")) + RecGetDouble(R(loose), A_ARC_XEXT), 60.0, 1e-6);
    EXPECT_NEAR(Y(Node(u"b")) + RecGetDouble(R(loose), A_ARC_YEXT), 120.0, 1e-6);

    void* plan = FGetObjectByName(F_DRAWING_TYPE, u"plan");
    ASSERT_NE(plan, nullptr);
    EXPECT_NEAR(X(plan), 40.0, 1e-6);

    // Memberships, with the depot group dominant over the default node group.
    for (const char16_t* name : {u"a", u"b"}) {
        Record* first = RecFirstMember(R_OBJAPP_ELTCLASSE, Common(Node(name)));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(RecGetOwner(R_CLASSE_ELTCLASSE, first), R(depot_)) << text::ToUtf8(name);
    }
    Record* c = Common(Node(u"c"));
    for (Record* m = RecFirstMember(R_OBJAPP_ELTCLASSE, c); m != nullptr && m != c;
         m = RecNextMember(R_OBJAPP_ELTCLASSE, m))
        EXPECT_NE(RecGetOwner(R_CLASSE_ELTCLASSE, m), R(depot_));

    void* flag = FGetObjectFlag(Node(u"b"), FDefaultFlagModel);
    ASSERT_NE(flag, nullptr);
    Record* pole = GetFlagPole(Common(flag));
    EXPECT_EQ(RecGetInt(pole, A_HAMPE_POBJET), -2);
    EXPECT_NEAR(RecGetDouble(pole, A_HAMPE_XOBJET), 95.0, 1e-6);

    FEventParameter v{};
    ASSERT_EQ(FGetPropertyValue(Node(u"a"), load_, &v), 1);
    EXPECT_EQ(v.integer, 1);
    ASSERT_EQ(FGetPropertyValue(Node(u"b"), load_, &v), 1);
    EXPECT_EQ(v.integer, 2);
    EXPECT_EQ(FGetPropertyValue(Node(u"c"), load_, &v), 0);
    Record* label = FindLabelInSpace(GetDefaultSpace(), Common(Node(u"a")), R(load_));
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(RecGetDouble(label, A_TEXTEGRAPH_X), 3.0, 1e-6);
    EXPECT_NEAR(RecGetDouble(label, A_TEXTEGRAPH_Y), -4.0, 1e-6);

    // Saved again under the same base name in another folder: the same bytes.
    fs::create_directory("again");
    const fs::path again = fs::current_path() / "again" / "core";
    FSaveNet(loaded, text::FromUtf8(again.string()).c_str(), 0);
    ASSERT_EQ(FErrorCode, 0);
    for (const char* extension : kExtensions)
        EXPECT_EQ(Raw(again.string() + extension), Golden(extension)) << extension;
}

// A station that lost its name refuses the save late in the walk: the set written before stays
// as it was, with no temporary beside it.
TEST_F(NetGolden, AStationWithoutANameKeepsThePreviousSet) {
    Build();
    FSaveNet(net_, u"core", 0);
    ASSERT_EQ(FErrorCode, 0);
    FSetObjectAttribute(Node(u"c"), FObjectName, u"", 0);
    FSaveNet(net_, u"core", 0);
    EXPECT_EQ(FErrorCode, 1502);
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator("."))
        if (e.path().filename() != "vesk.log") ++files;
    EXPECT_EQ(files, 4u);
    for (const char* extension : kExtensions)
        EXPECT_EQ(Raw(std::string("core") + extension), Golden(extension)) << extension;
}

} // namespace
