// A net holding every kind of section the net, dependency and property files have, written
// against its golden files byte for byte: stored files are read by other programs and earlier
// versions, so a faster writer must not change a unit of them.
#include "checkout.h"
#include "net_support.h"

#include <filesystem>

namespace {

using namespace vesk;
using namespace vesk::testing;
namespace fs = std::filesystem;

constexpr int kEveryStandardPoles = 2056;
constexpr int kEveryObjectEnd = 2043;
constexpr int kEveryFlagEnd = 2042;
constexpr int kEveryPolePort = 2028;
constexpr const char* kEveryExtensions[] = {".RES", ".DEP", ".VAR", ".CGM"};

class NetEveryKind : public NetFileTest {
  protected:
    void Build() {
        void* depot = FCreateGroup(F_NODE_TYPE, FObjectName, u"depot", 0);
        void* count = FCreateProperty(FDefaultNodeGroup, F_DISCRETE, 1, FObjectName, u"count", 0);
        void* load = FCreateProperty(FDefaultNodeGroup, F_BOUNDED, 2, FObjectName, u"load", 0);
        void* note = FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 3, FObjectName, u"note",
                                     FLabelDisplayMode, F_PROPERTY_VALUE, 0);
        ASSERT_EQ(FErrorCode, 0);

        // Nodes with own states and looks, fractional and negative places.
        void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", FObjectNumber, 1, FLineColor, 3,
                              FDetectability, 0, FPriority, 5, 0);
        void* b = FCreateNode(100.5, -2.25, FObjectName, u"b", FLineWidth, 0.75, 0);
        void* c = FCreateNode(50.0, 80.0, FObjectName, u"c", 0);
        void* d = FCreateNode(150.0, 10.0, FObjectName, u"d", 0);
        ASSERT_EQ(FErrorCode, 0);

        // Links: points, an invisible segment, a free end, an arrow; a parallel link, a node on a
        // link, a sublink.
        void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"ab", FArrowMode,
                               F_ORIGIN, 0);
        FAddLinkPoint(ab, 0, FLinkPoint, 10.0, 10.0, 0);
        FAddLinkPoint(ab, 0, FSegmentVisibility, 0, FLinkPoint, 20.5, 20.0, 0);
        void* bc = FCreateLink(FOriginNode, b, FExtremityNode, c, FObjectName, u"bc", 0);
        void* loose = FCreateLink(FOriginNode, c, FExtremityNode, d, FObjectName, u"loose", 0);
        FChangeLinkEndpoint(loose, F_EXTREMITY, FPoint, 160.0, 120.0, 0);
        FCreateParallelLink(ab, 5.0, 0.0, FObjectName, u"beside", 0);
        FCreateNodeOnLink(bc, 0.5, F_RELATIVE, FObjectName, u"mid", 0);
        FCreateSublink(bc, b, c, FObjectName, u"part", 0);
        ASSERT_EQ(FErrorCode, 0);

        // A trunk with a link on it and a pattern; a pattern on a link.
        void* trunk = FCreateTrunk(c, 0, d, 0, 10.0, 2.0, FObjectName, u"t", FLineColor, 3, 0);
        ASSERT_NE(trunk, nullptr);
        FCreateLinkOnTrunk(trunk, FObjectName, u"t1", 0);
        void* dots = FCreatePatternModel(FSymbol, u"NULL", FObjectName, u"dots", 0);
        ASSERT_NE(dots, nullptr);
        FSetTrunkAttribute(trunk, FPatternModel, dots);
        FSetObjectAttribute(bc, FPatternModel, dots, 0);
        FSetPatternLinkAttribute(dots, bc, FLineColor, 4, FXYScaling, 2.0, 0);
        ASSERT_EQ(FErrorCode, 0);

        // A fold: e - f - g with f and g folded into k.
        void* e = FCreateNode(0.0, 200.0, FObjectName, u"e", 0);
        void* f = FCreateNode(10.0, 200.0, FObjectName, u"f", 0);
        void* g = FCreateNode(20.0, 200.0, FObjectName, u"g", 0);
        FCreateLink(FOriginNode, e, FExtremityNode, f, FObjectName, u"ef", 0);
        FCreateLink(FOriginNode, f, FExtremityNode, g, FObjectName, u"fg", 0);
        ASSERT_NE(Fold(15.0, 205.0, {f, g}, u"k"), nullptr);
        ASSERT_EQ(FErrorCode, 0);

        // A drawing of its own picture.
        void* plan = FCreateDrawing(40.0, 40.0, FObjectName, u"plan", 0);
        const double xy[] = {0.0, 0.0, 8.0, 0.0, 8.0, 4.0};
        FAddDrawingItem(plan, 0, FPolyline, FPointsArray, 3, xy, 0);
        ASSERT_EQ(FErrorCode, 0);

        // A flag with a port its pole ends on, relaters from it and between stations, a rerouter.
        FCreateFlag(FDefaultFlagModel, kEveryStandardPoles, a, FXYPosition, 10.0, 20.0, 0);
        void* flag = FGetObjectFlag(a, FDefaultFlagModel);
        ASSERT_NE(flag, nullptr);
        FSetObjectAttribute(flag, FObjectName, u"fa", 0);
        FCreatePort(flag, 1, kEveryPolePort, FObjectName, u"pf", 0);
        void* pole = FGetObjectPole(FDefaultFlagModel, a);
        ASSERT_NE(pole, nullptr);
        FChangePoleEndpoint(pole, kEveryFlagEnd, FPortNumber, 1, 0);
        FChangePoleEndpoint(pole, kEveryObjectEnd, FPoint, 3.0, 4.0, 0);
        FCreatePort(b, 2, kEveryPolePort, FObjectName, u"pb", 0);
        FCreateRelater(flag, c, FObjectName, u"rf", 0);
        FCreateRelater(a, b, FObjectName, u"rab", FArrowMode, F_ORIGIN, 0);
        FCreateRerouter(ab, bc, b, FObjectName, u"rr", FPositionOnSegment, 0.25, 0);
        ASSERT_EQ(FErrorCode, 0);

        // Memberships, values of each kind, labels moved and restyled.
        FInsertObjectInGroup(depot, a);
        FInsertObjectInGroup(depot, c);
        FSetPropertyValue(count, a, 42);
        FSetPropertyValue(count, b, -7);
        FSetPropertyValue(load, a, 0.125);
        FSetPropertyValue(load, c, 1e6);
        FSetPropertyValue(note, b, u"north gate");
        FMoveLabel(b, note, 5.0, 6.0, 0);
        FSetLabelAttribute(b, note, FTextColor, 5, 0);
        ASSERT_EQ(FErrorCode, 0);
    }
    static std::string Golden(const char* extension) {
        return Raw(
            SourcePath(std::string("tests/engine/files/net/golden/every") + extension).string());
    }
};

TEST_F(NetEveryKind, EverySectionIsWrittenAsBefore) {
    Build();
    FSaveNet(net_, u"every", 0);
    ASSERT_EQ(FErrorCode, 0);
    for (const char* extension : kEveryExtensions)
        EXPECT_EQ(Raw(std::string("every") + extension), Golden(extension))
            << extension << "\n"
            << Saved(std::string("every") + extension);
}

} // namespace
