// What a reload must give back as it was saved: a link's own arrow beside its group's, the text
// colours that hang on a link, and a save whose numbers the reader could not take back is
// refused.
#include "net_support.h"

#include <filesystem>

namespace {

using namespace vesk;
using namespace vesk::testing;

class NetReload : public NetFileTest {
  protected:
    static int Arrow(void* link) {
        FEventParameter v{};
        FGetObjectAttribute(link, FArrowMode, &v);
        return v.integer;
    }
};

// The group's arrow is put on a link when it joins; an arrow set on the link afterwards is its
// own, and a load of the set must not put the group's back over it.
TEST_F(NetReload, ALinksOwnArrowOutlivesItsGroupsArrow) {
    struct Case {
        int group, own;
    };
    const Case cases[] = {
        {F_EXTREMITY, F_ORIGIN},    {F_EXTREMITY, F_NO_ARROW}, {F_ENDPOINTS, F_EXTREMITY},
        {F_EXTREMITY, F_EXTREMITY}, {F_NO_ARROW, F_ORIGIN},
    };
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    void* b = FCreateNode(10.0, 0.0, FObjectName, u"b", 0);
    int n = 0;
    for (const Case& c : cases) {
        const std::u16string name{u'l', static_cast<char16_t>(u'0' + n)};
        const std::u16string groupName = u"g" + name;
        void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, name.c_str(), 0);
        void* group =
            FCreateGroup(F_LINK_TYPE, FObjectName, groupName.c_str(), FArrowMode, c.group, 0);
        FInsertObjectInGroup(group, link);
        FSetObjectAttribute(link, FArrowMode, c.own, 0);
        ASSERT_EQ(FErrorCode, 0);
        ASSERT_EQ(Arrow(link), c.own);
        ++n;
    }
    FSaveNet(net_, u"first", 0);
    ASSERT_EQ(FErrorCode, 0);
    void* loaded = FLoadNet(u"first", FTopology, FDependency, 0);
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    ASSERT_NE(loaded, nullptr);
    FSetCurrentNet(loaded);
    n = 0;
    for (const Case& c : cases) {
        const std::u16string name{u'l', static_cast<char16_t>(u'0' + n++)};
        void* link = Link(name.c_str());
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(Arrow(link), c.own) << n;
        const std::u16string groupName = u"g" + name;
        EXPECT_EQ(FIsGroupMember(link, FGetObjectByName(F_GROUP_TYPE, groupName.c_str())), 1);
    }
    FSaveNet(loaded, u"again", 0);
    ASSERT_EQ(FErrorCode, 0);
    for (const char* extension : {".RES", ".DEP"})
        EXPECT_EQ(Saved(std::string("again") + extension), Saved(std::string("first") + extension))
            << extension;
}

// A link has no text colour of its own (its section has no text lines): the colours of its
// label and of the pattern it carries are the ones it shows, and they come back.
TEST_F(NetReload, TheTextColoursOfALinkComeBack) {
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    void* b = FCreateNode(10.0, 0.0, FObjectName, u"b", 0);
    void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"ab", 0);
    FSetObjectAttribute(ab, FTextColor, 5, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ATTRIBUTE);
    void* model = FCreatePatternModel(FSymbol, u"NULL", FObjectName, u"dots", 0);
    FSetObjectAttribute(ab, FPatternModel, model, 0);
    FSetPatternLinkAttribute(model, ab, FTextColor, 4, 0);
    void* load = FCreateProperty(FDefaultLinkGroup, F_TEXTUAL, 1, FObjectName, u"load",
                                 FLabelDisplayMode, F_PROPERTY_VALUE, 0);
    FSetPropertyValue(load, ab, 42);
    FSetLabelAttribute(ab, load, FTextColor, 6, 0);
    ASSERT_EQ(FErrorCode, 0);
    FSaveNet(net_, u"colours", 0);
    ASSERT_EQ(FErrorCode, 0);
    void* loaded = FLoadNet(u"colours", FTopology, FDependency, FPropertyValues, kLabelsOption, 0);
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    FSetCurrentNet(loaded);
    void* link = Link(u"ab");
    ASSERT_NE(link, nullptr);
    FEventParameter v{};
    ASSERT_EQ(FGetLabelAttribute(link, load, FTextColor, &v), 1);
    EXPECT_EQ(v.integer, 6);
    FSaveNet(loaded, u"again", 0);
    for (const char* extension : {".RES", ".DEP", ".VAR"})
        EXPECT_EQ(Saved(std::string("again") + extension),
                  Saved(std::string("colours") + extension))
            << extension;
}

// "%f" of a coordinate from about 1e193 on is longer than any token the reader takes: such a
// save is refused and the files saved before stay; what fits comes back exactly.
TEST_F(NetReload, ACoordinateTheReaderCannotTakeIsRefusedAndTheOldSetStays) {
    FCreateNode(1.0, 2.0, FObjectName, u"near", 0);
    FSaveNet(net_, u"far", 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::string res = Raw("far.RES"), dep = Raw("far.DEP"), var = Raw("far.VAR");
    struct Case {
        double x;
        bool saved;
    };
    const Case cases[] = {
        {1e192, true},   // 193 digits, the point and six decimals: 200 units
        {-1e191, true},  //
        {-1e192, false}, // the sign makes 201
        {1e193, false},  //
        {-1.7e308, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        void* net = FCreateNet(FObjectName, u"wide", 0);
        FSetCurrentNet(net);
        ASSERT_NE(FCreateNode(c.x, 3.0, FObjectName, u"n", 0), nullptr);
        FSaveNet(net, u"far", 0);
        if (!c.saved) {
            EXPECT_EQ(FErrorCode, FERR_SAVE_FILES);
            EXPECT_EQ(Raw("far.RES"), res);
            EXPECT_EQ(Raw("far.DEP"), dep);
            EXPECT_EQ(Raw("far.VAR"), var);
        } else {
            ASSERT_EQ(FErrorCode, 0);
            void* loaded = FLoadNet(u"far", FTopology, 0);
            ASSERT_EQ(FErrorCode, 0) << ErrorFile();
            FSetCurrentNet(loaded);
            void* node = Node(u"n");
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(X(node), c.x);
            FSaveNet(net_, u"far", 0);
        }
        FSetCurrentNet(net_);
    }
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

} // namespace
