/*
 * Saves nets as binary images and checks what a load gives back and what it refuses. Most tests
 * build objects, save them, then close and reopen the engine, so that whatever is found afterwards
 * comes from the image and is looked up again by name. A load does not bring back groups,
 * properties or pattern models: a test makes them first in the new engine, or leaves one out to
 * see how the load copes. Other tests load into a given space or net, or offer damaged and absent
 * files.
 */
#include "binary_support.h"

#include "graph/links/link_points.h"

#include <vector>

namespace {

using namespace vesk;
using namespace vesk::testing;

// A value as the image keeps it: single precision.
double Single(double v) {
    // Narrowing to 32 bits and widening again turns 1.1 into about 1.10000002. Loaded coordinates
    // are compared with this result, since an exact comparison with 1.1 itself would fail.
    return static_cast<double>(static_cast<float>(v));
}

class BinaryRoundTrip : public BinaryNetTest {
  protected:
    // The groups and properties a load finds by name.
    static void MakeContext(bool withLinkGroup) {
        void* g = FCreateGroup(F_NODE_TYPE, FObjectName, u"G", 0);
        FCreateProperty(g, F_TEXTUAL, 1, FObjectName, u"load", 0);
        FCreateProperty(g, F_TEXTUAL, 2, FObjectName, u"ratio", 0);
        FCreateProperty(g, F_TEXTUAL, 3, FObjectName, u"label", 0);
        if (withLinkGroup) FCreateGroup(F_LINK_TYPE, FObjectName, u"LG", 0);
    }
    static void* Find(int type, const char16_t* name) { return FGetObjectByName(type, name); }
    static void* Property(const char16_t* name) { return Find(F_PROPERTY_TYPE, name); }
    static FEventParameter ValueOf(void* object, const char16_t* property) {
        FEventParameter v{};
        EXPECT_EQ(FGetPropertyValue(object, Property(property), &v), 1) << text::ToUtf8(property);
        return v;
    }
};

// The net is checked twice after the load: item by item, then as a whole by saving it again and
// comparing the bytes. The second check also covers what has no check of its own, such as the
// unnamed links among p, q and r.
TEST_F(BinaryRoundTrip, ALoadGivesBackWhatTheImageKeeps) {
    MakeContext(true);
    void* g = Find(F_GROUP_TYPE, u"G");
    void* lg = Find(F_GROUP_TYPE, u"LG");
    void* a = FCreateNode(1.1, 2.2, FObjectName, u"a", 0);
    void* b = FCreateNode(40.0, 0.0, FObjectName, u"b", 0);
    void* c = FCreateNode(0.0, 30.0, FObjectName, u"c", 0);
    void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"ab", 0);
    FAddLinkPoint(ab, 0, FLinkPoint, 10.0, 10.0, 0);
    FAddLinkPoint(ab, 0, FLinkPoint, 20.0, 5.0, 0);
    void* loose = FCreateLink(FOriginNode, b, FExtremityNode, c, FObjectName, u"loose", 0);
    // Detaches the origin of loose, while b remains the node its position is measured from.
    FChangeLinkEndpoint(loose, F_ORIGIN, FPoint, 41.5, 3.0, 0);
    FCreateParallelLink(ab, 4.0, 0.0, FObjectName, u"beside", 0);
    FCreateNodeOnLink(ab, 0.25, F_RELATIVE, FObjectName, u"mid", 0);
    FCreateDrawing(7.0, 8.0, FObjectName, u"plan", 0);
    FBindObject(a, c);
    FInsertObjectInGroup(g, a);
    FInsertObjectInGroup(g, b);
    FInsertObjectInGroup(lg, ab);
    FSetPropertyValue(Property(u"load"), a, 7, 0);
    FSetPropertyValue(Property(u"ratio"), a, 0.5, 0);
    FSetPropertyValue(Property(u"label"), b, u"north", 0);
    FSetObjectAttribute(a, FLineColor, 3, 0);
    FSetObjectAttribute(ab, FLineWidth, 2.5, 0);
    // Folds within folds: p and q into "inner", inner and r into "outer".
    void* p = FCreateNode(100.0, 0.0, FObjectName, u"p", 0);
    void* q = FCreateNode(110.0, 0.0, FObjectName, u"q", 0);
    void* r = FCreateNode(120.0, 0.0, FObjectName, u"r", 0);
    void* s = FCreateNode(130.0, 0.0, FObjectName, u"s", 0);
    FCreateLink(FOriginNode, p, FExtremityNode, q, 0);
    FCreateLink(FOriginNode, q, FExtremityNode, r, 0);
    FCreateLink(FOriginNode, r, FExtremityNode, s, FObjectName, u"rs", 0);
    FObjectList* first = FCreateList();
    FInsertObjectInList(p, first, 0);
    FInsertObjectInList(q, first, 0);
    // inner must exist before the second list is filled, because it is itself a member of outer.
    // Each list belongs to the test and is deleted once its fold is made.
    void* inner = FCreateCompactionNode(105.0, 5.0, first, 0);
    FDeleteList(first);
    FSetObjectAttribute(inner, FObjectName, u"inner", 0);
    FObjectList* second = FCreateList();
    FInsertObjectInList(inner, second, 0);
    FInsertObjectInList(r, second, 0);
    void* outer = FCreateCompactionNode(115.0, 5.0, second, 0);
    FDeleteList(second);
    FSetObjectAttribute(outer, FObjectName, u"outer", 0);
    ASSERT_EQ(FErrorCode, 0);

    FSaveBinaryNet(net_, u"net.bin", 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::string saved = Read("net.bin");

    // A fresh engine that knows the groups and properties by name.
    FCloseVesk();
    // The variables a, b, c, ab and loose still hold addresses from the closed engine; each is
    // fetched again by name before it is used.
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    // Must come before the load, which ties memberships and values to groups and properties that
    // already exist.
    MakeContext(true);
    void* loaded = FLoadBinaryNet(FFileName, u"net.bin", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    FSetCurrentNet(loaded);

    for (const auto& [name, x, y] : {std::tuple{u"a", 1.1, 2.2},
                                     {u"b", 40.0, 0.0},
                                     {u"c", 0.0, 30.0},
                                     {u"p", 100.0, 0.0},
                                     {u"s", 130.0, 0.0}}) {
        void* node = Find(F_NODE_TYPE, name);
        ASSERT_NE(node, nullptr) << text::ToUtf8(name);
        EXPECT_EQ(X(node), Single(x)) << text::ToUtf8(name);
        EXPECT_EQ(Y(node), Single(y)) << text::ToUtf8(name);
    }
    a = Find(F_NODE_TYPE, u"a");
    b = Find(F_NODE_TYPE, u"b");
    c = Find(F_NODE_TYPE, u"c");
    ab = Find(F_LINK_TYPE, u"ab");
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(ab)), R(a));
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(ab)), R(b));
    ASSERT_EQ(FGetNumberOfLinkPoints(ab), 2);
    // Points count from 1. Had the two changed places, this x would be 20 and the y below would be
    // 10.
    EXPECT_EQ(RecGetDouble(GetLinkPoint(R(ab), 1), A_POINTARC_X), 10.0);
    EXPECT_EQ(RecGetDouble(GetLinkPoint(R(ab), 2), A_POINTARC_Y), 5.0);
    // The free end comes back at its point.
    loose = Find(F_LINK_TYPE, u"loose");
    ASSERT_NE(loose, nullptr);
    // A free origin is marked by -1, and its place is kept as an offset from b at (40, 0): 40 +
    // 1.5 gives 41.5 and 0 + 3 gives 3.
    EXPECT_EQ(RecGetInt(R(loose), A_ARC_PORIG), -1);
    EXPECT_EQ(X(b) + RecGetDouble(R(loose), A_ARC_XORIG), 41.5);
    EXPECT_EQ(Y(b) + RecGetDouble(R(loose), A_ARC_YORIG), 3.0);
    EXPECT_EQ(FGetReferenceLink(Find(F_LINK_TYPE, u"beside")), ab);
    EXPECT_EQ(FGetSuperLink(Find(F_NODE_TYPE, u"mid")), ab);
    void* plan = Find(F_DRAWING_TYPE, u"plan");
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(X(plan), 7.0);
    // c follows a again.
    EXPECT_EQ(RecGetOwner(R_OBJAPP_OBJAPP, Common(c)), Common(a));

    // Memberships and values.
    void* g2 = Find(F_GROUP_TYPE, u"G");
    EXPECT_EQ(FIsGroupMember(a, g2), 1);
    EXPECT_EQ(FIsGroupMember(b, g2), 1);
    EXPECT_EQ(FIsGroupMember(ab, Find(F_GROUP_TYPE, u"LG")), 1);
    EXPECT_EQ(ValueOf(a, u"load").integer, 7);
    EXPECT_EQ(ValueOf(a, u"ratio").real, 0.5);
    EXPECT_EQ(text::ToUtf8(ValueOf(b, u"label").text), "north");

    // Own effects.
    FEventParameter v{};
    FGetObjectAttribute(a, FLineColor, &v);
    EXPECT_EQ(v.integer, 3);
    FGetObjectAttribute(ab, FLineWidth, &v);
    EXPECT_EQ(v.real, 2.5);

    // The folds, inner first.
    void* outer2 = Find(F_NODE_TYPE, u"outer");
    void* inner2 = Find(F_NODE_TYPE, u"inner");
    ASSERT_NE(outer2, nullptr);
    ASSERT_NE(inner2, nullptr);
    // The order counts, and a fold lists its direct members: outer names inner and r, not the p
    // and q inside inner.
    EXPECT_EQ(Take(FGetCompactedObjects(outer2)),
              (std::vector<void*>{inner2, Find(F_NODE_TYPE, u"r")}));
    EXPECT_EQ(Take(FGetCompactedObjects(inner2)),
              (std::vector<void*>{Find(F_NODE_TYPE, u"p"), Find(F_NODE_TYPE, u"q")}));
    EXPECT_EQ(X(outer2), 115.0);

    // Saved again, the loaded net gives the same image: nothing the format keeps was lost.
    EXPECT_EQ(Image(loaded, u"again.bin"), saved);
}

// The node is saved as a member of both groups, but the new engine makes only one of them. The
// missing group must not count as an error, nor cost the node its other membership.
TEST_F(BinaryRoundTrip, MembershipsOfGroupsTheEngineLacksAreLeftOut) {
    void* known = FCreateGroup(F_NODE_TYPE, FObjectName, u"known", 0);
    void* gone = FCreateGroup(F_NODE_TYPE, FObjectName, u"gone", 0);
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    FInsertObjectInGroup(gone, a);
    FInsertObjectInGroup(known, a);
    FSaveBinaryNet(net_, u"net.bin", 0);
    FCloseVesk();
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    known = FCreateGroup(F_NODE_TYPE, FObjectName, u"known", 0);
    void* loaded = FLoadBinaryNet(FFileName, u"net.bin", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    FSetCurrentNet(loaded);
    EXPECT_EQ(Take(FGetObjectGroups(Find(F_NODE_TYPE, u"a"))), std::vector<void*>{known});
}

// The values 1, 2 and 3 differ so that a shift shows: if load took the value of the missing
// property, it would read 1 instead of 2. The second group checks that what comes after G is still
// matched correctly.
TEST_F(BinaryRoundTrip, APropertyTheEngineLacksLeavesTheOthersTheirValues) {
    const auto context = [](bool withGone) {
        void* g = FCreateGroup(F_NODE_TYPE, FObjectName, u"G", 0);
        if (withGone) FCreateProperty(g, F_TEXTUAL, 1, FObjectName, u"gone", 0);
        FCreateProperty(g, F_TEXTUAL, 1, FObjectName, u"load", 0);
        void* h = FCreateGroup(F_NODE_TYPE, FObjectName, u"H", 0);
        FCreateProperty(h, F_TEXTUAL, 1, FObjectName, u"level", 0);
    };
    context(true);
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    FInsertObjectInGroup(Find(F_GROUP_TYPE, u"G"), a);
    FInsertObjectInGroup(Find(F_GROUP_TYPE, u"H"), a);
    FSetPropertyValue(Property(u"gone"), a, 1, 0);
    FSetPropertyValue(Property(u"load"), a, 2, 0);
    FSetPropertyValue(Property(u"level"), a, 3, 0);
    FSaveBinaryNet(net_, u"net.bin", 0);
    FCloseVesk();
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    context(false);
    void* loaded = FLoadBinaryNet(FFileName, u"net.bin", 0);
    ASSERT_NE(loaded, nullptr);
    FSetCurrentNet(loaded);
    a = Find(F_NODE_TYPE, u"a");
    EXPECT_EQ(ValueOf(a, u"load").integer, 2);
    EXPECT_EQ(ValueOf(a, u"level").integer, 3);
    EXPECT_EQ(FIsGroupMember(a, Find(F_GROUP_TYPE, u"H")), 1);
}

// The second engine never creates stripes. The load must write that name to the error file and
// still return the net, rather than fail as a whole.
TEST_F(BinaryRoundTrip, AMissingPatternModelIsReportedWithItsName) {
    FCloseVesk();
    ASSERT_EQ(FOpenVesk(PutParameters("").c_str()), 610);
    net_ = R(FCreateNet(FObjectName, u"main", 0));
    FSetCurrentNet(net_);
    void* model = FCreatePatternModel(FSymbol, u"NULL", FObjectName, u"stripes", 0);
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    void* b = FCreateNode(10.0, 0.0, FObjectName, u"b", 0);
    void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"ab", 0);
    FSetObjectAttribute(ab, FPatternModel, model, 0);
    FSetObjectAttribute(ab, FLineColor, 5, 0);
    FSaveBinaryNet(net_, u"net.bin", 0);
    ASSERT_EQ(FErrorCode, 0);
    FCloseVesk();
    ASSERT_EQ(FOpenVesk(PutParameters("").c_str()), 610);
    void* loaded = FLoadBinaryNet(FFileName, u"net.bin", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(ErrorFile().find("FLoadBinaryNet : stripes"), std::string::npos) << ErrorFile();
    // The pairs after it are applied all the same.
    FSetCurrentNet(loaded);
    FEventParameter v{};
    FGetObjectAttribute(FGetObjectByName(F_LINK_TYPE, u"ab"), FLineColor, &v);
    EXPECT_EQ(v.integer, 5);
}

TEST_F(BinaryRoundTrip, TheSpaceRecordReachesTheSpaceNamed) {
    void* space = FCreateSpace(0.0, 100.0, 0.0, 100.0, FObjectName, u"view", 0);
    ASSERT_NE(space, nullptr);
    FSetSpaceAttribute(space, FBackgroundColor, 4, FSymbolScaling, 1.5, FLabelScaling, 0.75, 0);
    FSaveBinaryNet(net_, u"net.bin", FSpace, space, 0);
    // Both spaces live in the same engine and differ in name and bounds. The saved values must go
    // to the space passed to the load, not be matched by the name view.
    void* target = FCreateSpace(0.0, 10.0, 0.0, 10.0, FObjectName, u"target", 0);
    void* loaded = FLoadBinaryNet(FFileName, u"net.bin", FSpace, target, FTopology, 0);
    ASSERT_NE(loaded, nullptr);
    FEventParameter v{};
    FGetSpaceAttribute(target, FBackgroundColor, &v);
    EXPECT_EQ(v.integer, 4);
    FGetSpaceAttribute(target, FSymbolScaling, &v);
    EXPECT_EQ(v.real, 1.5);
    FGetSpaceAttribute(target, FLabelScaling, &v);
    EXPECT_EQ(v.real, 0.75);
}

TEST_F(BinaryRoundTrip, LoadingIntoAGivenNetNamesItAndKeepsTheCurrentNet) {
    FCreateNode(3.0, 4.0, FObjectName, u"a", 0);
    FSaveBinaryNet(net_, u"net.bin", 0);
    // Made without a name, so the name main checked below has to come from the image.
    void* target = FCreateNet(0);
    FSetCurrentNet(net_);
    EXPECT_EQ(FLoadBinaryNet(FFileName, u"net.bin", FNet, target, 0), target);
    EXPECT_EQ(FGetCurrentNet(), net_);
    EXPECT_EQ(text::ToUtf8(RecGetString(R(target), A_RESEAU_NOM)), "main");
    // Without a file name nothing is loaded.
    EXPECT_EQ(FLoadBinaryNet(FNet, target, 0), nullptr);
}

// Every cut of a good image and every broken count, length or marker stops the load with 1506
// and leaves no net behind.
TEST_F(BinaryRoundTrip, ATruncatedOrBrokenImageIsRefused) {
    void* a = FCreateNode(1.0, 2.0, FObjectName, u"a", 0);
    void* b = FCreateNode(3.0, 4.0, FObjectName, u"b", 0);
    void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"ab", 0);
    FAddLinkPoint(ab, 0, FLinkPoint, 5.0, 6.0, 0);
    const std::string good = Image(net_);
    ASSERT_FALSE(good.empty());
    // Taken with the good net in place and before the first bad load. A refused load must come
    // back to exactly this count, so records of a half-built net would show.
    const std::size_t live = Live();

    const auto refused = [&](const std::string& bytes, const std::string& what) {
        Write("bad.bin", bytes);
        // Cleared so that the code checked below cannot be left over from the previous bad image.
        FErrorCode = 0;
        EXPECT_EQ(FLoadBinaryNet(FFileName, u"bad.bin", 0), nullptr) << what;
        EXPECT_EQ(FErrorCode, FERR_SAVE_FILES) << what;
        EXPECT_EQ(Live(), live) << what;
    };
    // Cut 0 gives an empty file and the last cut lacks one byte. The full length is left out
    // because that image loads.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        refused(good.substr(0, cut), "cut at " + std::to_string(cut));

    const auto patched = [&](std::size_t at, std::uint32_t v) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return bytes;
    };
    // Offsets: 4 marker, 8 name count, 20 object count, 24 first tag, 28 its name count.
    const struct {
        // These offsets depend on the net being called main: its length takes bytes 8 to 11 and
        // its four characters bytes 12 to 19, so the object count is at 20.
        std::size_t at;
        // Read as a signed 32-bit number, which makes 0xFFFFFFFF a count of -1.
        std::uint32_t value;
        const char* what;
    } cases[] = {
        {4, 2, "marker 2"},
        {8, 0x7FFFFFFF, "a name longer than the image"},
        {8, 0xFFFFFFFF, "a negative name length"},
        {20, 0x10000000, "more objects than bytes"},
        {20, 0xFFFFFFFF, "a negative object count"},
        {24, 99, "an unknown record"},
        {28, 1000, "a node name past the end"},
    };
    for (const auto& c : cases)
        refused(patched(c.at, c.value), c.what);

    // The link's point count, found by walking the image: past the bytes left.
    ImageDecoder d(good);
    d.I(), d.I(), d.S(), d.I();
    // A node has a tag, a name, two floats and an integer: 4 + 6 + 8 + 4 = 22 bytes with a
    // one-letter name. The two nodes fill bytes 24 to 67.
    for (int node = 0; node < 2; ++node)
        d.I(), d.S(), d.F(), d.F(), d.I();
    // The link's tag, name and four integers take 4 + 8 + 16 = 28 bytes, which puts the point
    // count at 96.
    d.I(), d.S(), d.I(), d.I(), d.I(), d.I();
    const std::size_t countAt = d.At();
    // Confirms the walk: the link has one point, so another value here would mean the patch below
    // hits the wrong field.
    ASSERT_EQ(d.I(), 1);
    refused(patched(countAt, 0x20000000), "more link points than bytes");
}

TEST_F(BinaryRoundTrip, AMissingFileIsError16) {
    // A file that cannot be opened has its own code, unlike the empty file of cut 0, which opens
    // and is refused as broken.
    EXPECT_EQ(FLoadBinaryNet(FFileName, u"absent.bin", 0), nullptr);
    EXPECT_EQ(FErrorCode, FERR_CANNOT_OPEN_FILE);
}

} // namespace
