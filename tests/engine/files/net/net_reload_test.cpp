// What a reload must give back as it was saved: a link's own arrow beside its group's, and a
// save whose numbers the reader could not take back is refused.
#include "net_support.h"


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
        const std::u16string name = u"l" + std::u16string(1, static_cast<char16_t>(u'0' + n));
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
        const std::u16string name = u"l" + std::u16string(1, static_cast<char16_t>(u'0' + n++));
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

} // namespace
