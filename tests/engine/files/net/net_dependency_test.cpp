/*
 * Saves nets and loads them back to check that memberships keep their order and property values
 * their type, that a nameless group stops the save, and that a flag's port can be made without the
 * topology. Groups and properties live outside the net, so the handles made before a load still
 * serve after it. Nodes are looked up again by name once the loaded net is current.
 */
#include "net_support.h"

#include "store/constructors.h"

namespace {

using namespace vesk;
using namespace vesk::testing;

class NetDependencies : public NetFileTest {
  protected:
    // Fills the group record directly. The name is what the dependency file writes for the group,
    // and T_NOEUD makes it a group of nodes.
    static Record* Group(const char16_t* name, int priority) {
        Record* g = RecCreateCLASSE();
        RecSetString(g, A_CLASSE_NOM, name);
        RecSetAttribute(g, A_CLASSE_TYPECL, T_NOEUD);
        RecSetAttribute(g, A_CLASSE_PRIOR, priority);
        return g;
    }
    // The groups of the object, oldest membership first.
    static std::vector<Record*> GroupsOf(void* object) {
        std::vector<Record*> groups;
        Record* c = Common(object);
        // The walk ends at null or on coming back to the owner. It meets the newest membership
        // first, so inserting at the front turns high, low into {low, high}.
        for (Record* m = RecFirstMember(R_OBJAPP_ELTCLASSE, c); m != nullptr && m != c;
             m = RecNextMember(R_OBJAPP_ELTCLASSE, m))
            groups.insert(groups.begin(), RecGetOwner(R_CLASSE_ELTCLASSE, m));
        return groups;
    }
};

TEST_F(NetDependencies, MembershipsComeBackInTheirOrder) {
    Record* high = Group(u"high", 300);
    Record* low = Group(u"low", 200);
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    void* b = FCreateNode(1.0, 0.0, FObjectName, u"b", 0);
    // The node joins low before high, so a writer that listed groups from the highest priority
    // down would fail the text expected below.
    FInsertObjectInGroup(low, a);
    FInsertObjectInGroup(high, a);
    FInsertObjectInGroup(low, b);
    FSaveNet(net_, u"g", 0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(Saved("g.DEP"), "FKeyType\tF_NAME\n\n"
                              "BEGIN_NET_DEPENDENCIES\tNET (\"main\")\n\n"
                              "BEGIN_OBJECTS_INTO_GROUP\n"
                              "\tGROUP (\"low\")\tNODE (\"a\")\n"
                              "\tGROUP (\"high\")\tNODE (\"a\")\n"
                              "\tGROUP (\"low\")\tNODE (\"b\")\n"
                              "END_OBJECTS_INTO_GROUP\n\n"
                              "END_NET_DEPENDENCIES\n\n");

    void* loaded = FLoadNet(u"g", FTopology, FDependency, 0);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(FErrorCode, 0);
    FSetCurrentNet(loaded);
    EXPECT_EQ(GroupsOf(Node(u"a")), (std::vector<Record*>{low, high}));
    EXPECT_EQ(GroupsOf(Node(u"b")), (std::vector<Record*>{low}));
    FSaveNet(loaded, u"again", 0);
    EXPECT_EQ(Saved("again.DEP"), Saved("g.DEP"));
}

TEST_F(NetDependencies, AGroupWithoutANameRefusesTheSave) {
    Record* anonymous = RecCreateCLASSE();
    RecSetAttribute(anonymous, A_CLASSE_TYPECL, T_NOEUD);
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    // A membership line refers to its group by name, so this one cannot be written. The refusal
    // covers the whole set: the net file must be absent too.
    FInsertObjectInGroup(anonymous, a);
    FSaveNet(net_, u"g", 0);
    EXPECT_EQ(FErrorCode, 1502);
    EXPECT_EQ(Saved("g.DEP"), "<none>");
    EXPECT_EQ(Saved("g.RES"), "<none>");
}

} // namespace

namespace {

using namespace vesk;
using namespace vesk::testing;

// Read into the given net with the topology off: a flag and its port are made, a node's port
// is not; a label line moves nothing it cannot find, and CHAR values are never set.
TEST_F(NetDependencies, AFlagsPortIsMadeWithTheTopologyOff) {
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    // The creation section comes first because the flag and port sections find the flag by its
    // model and node. The first port hangs on that flag, the second on the node itself.
    Put("h.DEP", "FKeyType F_NAME\n"
                 "BEGIN_NET_DEPENDENCIES NET (\"main\")\n"
                 "BEGIN_FLAG_CREATION FDefaultFlagModel NODE (\"a\")\n"
                 " FPoleCreationMode F_STANDARD FXYPosition 4.0 5.0 FLineColor 3\n"
                 "END_FLAG_CREATION\n"
                 "BEGIN_FLAG FDefaultFlagModel NODE (\"a\") FObjectName \"f\" END_FLAG\n"
                 "BEGIN_PORT FObject FDefaultFlagModel NODE (\"a\") FPortNumber 2\n"
                 " FPortType F_LABEL_PORT FObjectName \"on flag\" END_PORT\n"
                 "BEGIN_PORT FObject NODE (\"a\") FPortNumber 3 FPortType F_LINK_PORT\n"
                 " FObjectName \"on node\" END_PORT\n"
                 "END_NET_DEPENDENCIES\n");
    Put("h.VAR", "BEGIN_NET_PROPERTIES NET (\"main\")\n"
                 "BEGIN_PROPERTY_VALUES PROPERTY (\"none\") NODE (\"a\") 'c' END_PROPERTY_VALUES\n"
                 "END_NET_PROPERTIES\n");
    EXPECT_EQ(FLoadNet(u"h", FDependency, FPropertyValues, FNet, net_, 0), net_);
    void* flag = FGetObjectFlag(a, FDefaultFlagModel);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(NameOf(flag), u"f");
    EXPECT_NE(FGetObjectByName(F_PORT_TYPE, u"on flag"), nullptr);
    EXPECT_EQ(FGetObjectByName(F_PORT_TYPE, u"on node"), nullptr);
}

TEST_F(NetDependencies, PropertyValuesOfEachTypeComeBack) {
    // An integer, a real and a text longer than any short string, each on its own property.
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    void* b = FCreateNode(5.0, 0.0, FObjectName, u"b", 0);
    // The third argument goes with the kind of value: 1 for the integer 12, 2 for the real 2.5, 3
    // for text.
    void* count = FCreateProperty(FDefaultNodeGroup, F_DIRECT, 1, FObjectName, u"count", 0);
    void* weight = FCreateProperty(FDefaultNodeGroup, F_DIRECT, 2, FObjectName, u"weight", 0);
    void* note = FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 3, FObjectName, u"note", 0);
    ASSERT_NE(note, nullptr);
    const std::u16string text = u"a note far longer than the room a short string keeps";
    FSetPropertyValue(count, a, 12);
    FSetPropertyValue(weight, a, 2.5);
    FSetPropertyValue(note, a, text.c_str());
    FSetPropertyValue(note, b, u"b");
    FSaveNet(net_, u"p", 0);
    ASSERT_EQ(FErrorCode, 0);

    void* loaded = FLoadNet(u"p", FTopology, FPropertyValues, 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    FSetCurrentNet(loaded);
    void* a2 = Node(u"a");
    void* b2 = Node(u"b");
    // If the lookup still found the node of the first net, the checks below would read the values
    // set above and pass without the load.
    ASSERT_NE(a2, a);
    FEventParameter v{};
    ASSERT_EQ(FGetPropertyValue(a2, count, &v), 1);
    EXPECT_EQ(v.integer, 12);
    ASSERT_EQ(FGetPropertyValue(a2, weight, &v), 1);
    EXPECT_EQ(v.real, 2.5);
    ASSERT_EQ(FGetPropertyValue(a2, note, &v), 1);
    EXPECT_EQ(std::u16string(v.text), text);
    ASSERT_EQ(FGetPropertyValue(b2, note, &v), 1);
    EXPECT_EQ(std::u16string(v.text), u"b");
    // Only a was given a count, so the load must leave b without one.
    EXPECT_EQ(FGetPropertyValue(b2, count, &v), 0);
}

} // namespace
