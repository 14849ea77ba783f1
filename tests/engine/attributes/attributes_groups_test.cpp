// Groups: priorities, the creation list, reading and changing attributes and what members get.
#include <functional>

#include <gtest/gtest.h>

#include "attributes/entries/attribute_entries.h"
#include "attributes_support.h"
#include "graph/open/predefined.h"

namespace vesk::testing {
namespace {

// Gives each test one node that is in no group of the test's making; tests join it to groups and
// read back what reaches its first graphic. The assertion in SetUp is fatal, so without a node the
// test body does not run.
class GroupTest : public AttributesTest {
  protected:
    void SetUp() override {
        AttributesTest::SetUp();
        node_ = FCreateNode(1.0, 2.0, 0);
        ASSERT_NE(node_, nullptr);
    }
    // The value of the group entry of the code in force on the object's first graphic.
    static int GroupEntryValue(void* object, int code) {
        // Looks at the first graphic only, which must exist.
        for (Record* e : Entries(Graphics(object)[0], code)) {
            const int state = RecGetInt(e, A_EFFDIR_ETAT);
            // An entry with an owner in this relation came from a group; an element's own or a
            // filter's entry has none and is passed over. Pending entries count like those in
            // force, so the value is seen before it has been applied.
            if (RecGetOwner(R_EFFCLASSE_EFFDIR, e) != nullptr &&
                (state == kEntryInForce || state == kEntryPending))
                return RecGetInt(e, A_EFFDIR_VALINT);
        }
        // Stands for "no group entry", so tests must not use -1 as a group value.
        return -1;
    }
    // The value starts zeroed, and the call's own result goes out through the optional pointer for
    // tests that need to tell a refused read from an unset attribute.
    static FEventParameter Get(void* group, int code, int* result = nullptr) {
        FEventParameter v{};
        const int r = FGetGroupAttribute(group, code, &v);
        if (result != nullptr) *result = r;
        return v;
    }
    void* node_ = nullptr;
};

TEST_F(GroupTest, NewestGroupOutranksAndWins) {
    void* groups[3];
    for (int i = 0; i < 3; ++i) {
        groups[i] = FCreateGroup(F_NODE_TYPE, FLineColor, i + 1, 0);
        ASSERT_NE(groups[i], nullptr);
        // Each new node group goes one above the highest so far: 201, 202, 203.
        EXPECT_EQ(Get(groups[i], FPriority).integer, 201 + i);
    }
    // Every kind of group counts from a base of its own, so the three node groups do not push the
    // first link or drawing group up.
    EXPECT_EQ(Get(FCreateGroup(F_LINK_TYPE, 0), FPriority).integer, 101);
    EXPECT_EQ(Get(FCreateGroup(F_DRAWING_TYPE, 0), FPriority).integer, 1);
    // Joined oldest last: the highest priority still rules.
    for (int i = 2; i >= 0; --i)
        FInsertObjectInGroup(groups[i], node_);
    // The value 3 is that of groups[2], priority 203, although groups[0] with 201 joined last:
    // priority decides, not the order of joining.
    EXPECT_EQ(GroupEntryValue(node_, FLineColor), 3);
    // Unsetting the priority puts the group just above the default group.
    FSetGroupAttribute(groups[2], FPriority, 500);
    EXPECT_EQ(Get(groups[2], FPriority).integer, 500);
    FUnsetGroupAttribute(groups[2], FPriority);
    // The group returns to 201 and not to the 203 it was created with.
    EXPECT_EQ(Get(groups[2], FPriority).integer, 201);
}

TEST_F(GroupTest, CreationListStaysAligned) {
    Record* a = CreateNamedSymbol(u"A");
    CreateNamedSymbol(u"B");
    // With the symbol given twice the first one stays. The second still uses up its value, or
    // FLineColor would be read from the wrong place.
    void* nodes = FCreateGroup(F_NODE_TYPE, FSymbol, u"A", FSymbol, u"B", FLineColor, 3, 0);
    EXPECT_EQ(GetGroupSymbol(R(nodes)), a);
    EXPECT_EQ(Get(nodes, FLineColor).integer, 3);
    void* links =
        FCreateGroup(F_LINK_TYPE, FRotation, 45.0, FLineColor, 2, FArrowMode, F_EXTREMITY, 0);
    // Links take no rotation, yet the double 45.0 has to be stepped over for the colour and the
    // arrow mode behind it to be read correctly.
    EXPECT_EQ(Get(links, FRotation).kind, -1);
    EXPECT_EQ(Get(links, FLineColor).integer, 2);
    EXPECT_EQ(Get(links, FArrowMode).integer, F_EXTREMITY);
    // Never given in the list, so a value here would mean that the reading had slipped.
    EXPECT_EQ(Get(links, FResizing).kind, -1);
    void* plain = FCreateGroup(F_NODE_TYPE, FArrowMode, F_EXTREMITY, FLineColor, 2, 0);
    // The reverse case: nodes take no arrow mode, and its integer is stepped over in the same way.
    EXPECT_EQ(Get(plain, FArrowMode).kind, -1);
    EXPECT_EQ(Get(plain, FLineColor).integer, 2);
    // An unknown code is reported even with checking off and takes no value word.
    SetArgumentChecking(0);
    // Nothing follows 9999 as its value. The next word, FFillColor, is read as a code again and
    // takes the 4.
    void* odd = FCreateGroup(F_NODE_TYPE, 9999, FFillColor, 4, 0);
    SetArgumentChecking(1);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ATTRIBUTE);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(Get(odd, FFillColor).integer, 4);
}

TEST_F(GroupTest, RefusalsChangeNothing) {
    void* links = FCreateGroup(F_LINK_TYPE, 0);
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    };
    // Each row is one refused call with the error it must leave. Wrong kind of group, attribute
    // not meant for that kind and unknown attribute have separate codes. The lambdas run in the
    // loop and use links by reference.
    const Case cases[] = {
        {"kind", [] { FCreateGroup(F_FLAG_MODEL_TYPE, 0); }, FERR_GROUP_TYPE},
        {"symbol on links", [&] { FSetGroupAttribute(links, FSymbol, u"A"); },
         FERR_GROUP_ATTRIBUTE},
        {"rotation on links", [&] { FSetGroupAttribute(links, FRotation, 45.0); },
         FERR_GROUP_ATTRIBUTE},
        {"resizing on links", [&] { FSetGroupAttribute(links, FResizing, 1); },
         FERR_GROUP_ATTRIBUTE},
        {"arrow on nodes", [] { FSetGroupAttribute(FDefaultNodeGroup, FArrowMode, F_ORIGIN); },
         FERR_GROUP_ATTRIBUTE},
        {"unknown", [&] { FSetGroupAttribute(links, 9999, 1); }, FERR_NO_SUCH_ATTRIBUTE},
        {"legend unset", [&] { FUnsetGroupAttribute(links, FLegendVisibility); },
         FERR_NO_SUCH_ATTRIBUTE},
        {"dissolve default", [] { FDissolveGroup(FDefaultNodeGroup); }, FERR_DEFAULT_GROUP},
        {"not a group", [&] { FSetGroupAttribute(node_, FLineColor, 1); }, FERR_NO_SUCH_GROUP},
        {"flag model", [] { Get(FDefaultFlagModel, FLineColor); }, FERR_GROUP_TYPE},
    };
    for (const Case& c : cases) {
        // Cleared before each row, so a row cannot pass on the error of the one before it.
        FErrorCode = 0;
        c.call();
        EXPECT_EQ(FErrorCode, c.error) << c.what;
    }
    int result = 0;
    // A line width is valid on links but was never set: the read succeeds with 1 and reports kind
    // -1, unlike the refusals above.
    EXPECT_EQ(Get(links, FLineWidth, &result).kind, -1);
    EXPECT_EQ(result, 1);
    // The refused FSymbol call must not have left a symbol behind.
    EXPECT_EQ(GetGroupSymbol(R(links)), nullptr);
    EXPECT_EQ(Get(FDefaultNodeGroup, FSymbol).kind, -1);
    // Read through this code, a group gives its own type.
    EXPECT_EQ(Get(FDefaultNodeGroup, 1172).integer, F_NODE_TYPE);
    // The default group is still a valid record after the refused attempt to dissolve it.
    EXPECT_TRUE(IsRecordOfType(T_CLASSE, FDefaultNodeGroup));
}

TEST_F(GroupTest, VisibilityReachesMembersWithoutOwnValue) {
    void* group = FCreateGroup(F_NODE_TYPE, 0);
    void* own = FCreateNode(5.0, 5.0, 0);
    FInsertObjectInGroup(group, node_);
    FInsertObjectInGroup(group, own);
    // Set before the group's value, so that the group meets a member that already decides for
    // itself.
    SetOwnAttributeEntry(Common(own), FVisibility, 1);
    // Takes one code and one value with no closing 0, unlike the list given at creation.
    FSetGroupAttribute(group, FVisibility, 0);
    EXPECT_EQ(RecGetInt(Common(node_), A_OBJAPP_VISIB), 0);
    EXPECT_EQ(RecGetInt(Common(own), A_OBJAPP_VISIB), 1);
    FUnsetGroupAttribute(group, FVisibility);
    EXPECT_EQ(RecGetInt(Common(node_), A_OBJAPP_VISIB), 1);
    // Unset visibility reads as 1, the value members fall back to, whereas an unset colour reads
    // as kind -1.
    EXPECT_EQ(Get(group, FVisibility).integer, 1);
}

TEST_F(GroupTest, EffectsReachMembersAndGoWithTheGroup) {
    void* group = FCreateGroup(F_NODE_TYPE, 0);
    FInsertObjectInGroup(group, node_);
    FSetGroupAttribute(group, FFillColor, 5);
    EXPECT_EQ(GroupEntryValue(node_, FFillColor), 5);
    FUnsetGroupAttribute(group, FFillColor);
    // The helper's -1 means that the entry is gone from the member's graphic, not that it holds
    // some neutral colour.
    EXPECT_EQ(GroupEntryValue(node_, FFillColor), -1);
    EXPECT_EQ(Get(group, FFillColor).kind, -1);
    // A property's value and filter entry go when the member leaves, and with the group.
    void* p = FCreateProperty(group, F_DISCRETE, 1, FDiscreteFilter, u"one", 1, FGraphicEffect,
                              FLineColor, 2, 0);
    // A second property, made only so that the order of the list can be checked.
    void* q = FCreateProperty(group, F_TEXTUAL, 1, 0);
    FObjectList* list = FGetGroupProperties(group);
    ASSERT_NE(list, nullptr);
    // The newest property comes first: q was made after p and heads the list. The caller owns the
    // list and frees it.
    EXPECT_EQ(list->first->value, q);
    EXPECT_EQ(list->last->value, p);
    FDeleteList(list);
    // Value 1 matches the filter entry "one", whose effect is line colour 2, so one colour entry
    // appears on the node's graphic.
    FSetPropertyValue(p, node_, 1);
    EXPECT_EQ(Entries(Graphics(node_)[0], FLineColor).size(), 1u);
    FRemoveObjectFromGroup(group, node_);
    EXPECT_EQ(Entries(Graphics(node_)[0], FLineColor).size(), 0u);
    // Joins again and sets the value anew, because leaving took both away. Together with the width
    // below, the node now carries a filter entry and a group entry for the dissolution to remove.
    FInsertObjectInGroup(group, node_);
    FSetPropertyValue(p, node_, 1);
    FSetGroupAttribute(group, FLineWidth, 3.0);
    FDissolveGroup(group);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Entries(Graphics(node_)[0], FLineColor).size(), 0u);
    EXPECT_EQ(Entries(Graphics(node_)[0], FLineWidth).size(), 0u);
    // The property's value record must leave the element too, not only the entries it caused on
    // the graphic.
    EXPECT_EQ(FirstMemberOrNull(R_OBJAPP_VALVAR, Common(node_)), nullptr);
}

} // namespace
} // namespace vesk::testing
