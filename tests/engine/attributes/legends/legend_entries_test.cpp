// The legend entry tree of a space: which groups, properties and filter entries give rows, their
// texts and counts, and the numbers of filter entries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "attributes/filters/filter_entries.h"
#include "attributes/legends/legend_entries.h"
#include "graph/open/predefined.h"
#include "platform/text/utf.h"
#include "spaces_support.h"

namespace vesk::testing {
namespace {

class LegendEntryTest : public SpaceTest {
  protected:
    void SetUp() override {
        SpaceTest::SetUp();
        space_ = DrawnSpace(0.0, 100.0, 0.0, 100.0, 200, 200);
        group_ = FCreateGroup(F_NODE_TYPE, FObjectName, u"pumps", FNotes, u"Pumps", 0);
    }
    void* Node(void* group) {
        void* node = FCreateNode(0.0, 0.0, 0);
        FInsertObjectInGroup(group, node);
        return node;
    }
    // One line per row, indented by level: "text count", the name standing for an empty text as
    // in the legend window.
    static void Render(const LegendEntries& entries, int level, std::vector<std::string>& out) {
        for (const LegendEntry& e : entries) {
            out.push_back(std::string(2 * level, ' ') +
                          text::ToUtf8(e.text.empty() ? e.name : e.text) + " " +
                          std::to_string(e.count));
            Render(e.children, level + 1, out);
        }
    }
    // The rows of the node groups of the default space other than the default group (only
    // those of one group when given).
    std::vector<std::string> Rows(void* only = nullptr) {
        LegendEntries all = Collect(T_NOEUD);
        std::erase_if(all, [&](const LegendEntry& e) {
            return e.group == GetDefaultNodeGroup() || (only != nullptr && e.group != only);
        });
        std::vector<std::string> out;
        Render(all, 0, out);
        return out;
    }
    // The entries of the space once what was made since is drawn.
    LegendEntries Collect(int type) {
        FDisplayNet(nullptr, space_, 0);
        return CollectLegendEntries(R(space_), type);
    }
    void* group_ = nullptr;
    void* space_ = nullptr;
};

TEST_F(LegendEntryTest, UsedValuesGiveRowsWithTheirCounts) {
    void* discrete =
        FCreateProperty(group_, F_DISCRETE, 1, FObjectName, u"state", FDiscreteFilter, u"one", 1,
                        FDiscreteFilter, u"two", 2, FDiscreteFilter, u"three", 3, 0);
    FSetDiscreteFilterAttribute(discrete, 3, FNotes, u"Third", 0);
    void* unused = FCreateProperty(group_, F_DISCRETE, 1, FDiscreteFilter, u"nine", 9, 0);
    void* textual = FCreateProperty(group_, F_TEXTUAL, 3, FNotes, u"Label", 0);
    void* direct = FCreateProperty(group_, F_DIRECT, 1, FGraphicEffect, FLineColor, 0);
    ASSERT_EQ(FErrorCode, 0);
    for (int value : {1, 3, 1}) {
        void* node = Node(group_);
        FSetPropertyValue(discrete, node, value);
        FSetPropertyValue(textual, node, u"x");
        FSetPropertyValue(direct, node, 4);
    }
    FSetPropertyValue(unused, Node(group_), 1);
    ASSERT_EQ(FErrorCode, 0);
    // Properties newest first; a discrete one no used value of which is listed gives no row;
    // value rows run from entry 1 up, labelled by their notes or their value.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Pumps 4", "  Label 3", "  state 3", "    1 2",
                                                "    Third 1"}));
}

TEST_F(LegendEntryTest, RowsOfEntriesCountingNothingAreNotCounted) {
    LegendEntries tree(2);
    tree[0].count = 2;
    tree[0].children.resize(2);
    tree[0].children[0].count = 1;
    tree[0].children[1].count = 0;
    tree[0].children[1].children.resize(3, LegendEntry{.count = 1});
    tree[1].count = 0;
    tree[1].children.resize(1, LegendEntry{.count = 1});
    EXPECT_EQ(CountLegendEntries(tree), 2);
    EXPECT_EQ(CountLegendEntries({}), 0);
}

TEST_F(LegendEntryTest, RangesCountTheirValuesAndTextsTheirBounds) {
    struct Case {
        const char* what;
        int type;
        std::function<void*()> property;
        std::function<void(void*, void*)> values;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"real ranges exclude their upper bound",
         2,
         [&] {
             return FCreateProperty(group_, F_BOUNDED, 2, FObjectName, u"load", FBoundedFilter,
                                    u"low", 0.0, 10.0, FBoundedFilter, u"high", 10.0, 20.0, 0);
         },
         [&](void* p, void*) {
             for (double v : {10.0, 20.0})
                 FSetPropertyValue(p, Node(group_), v);
         },
         {"Pumps 2", "  load 2", "    10.000  ->  20.000 1"}},
        {"integer ranges include both bounds",
         1,
         [&] {
             return FCreateProperty(group_, F_BOUNDED, 1, FObjectName, u"size", FBoundedFilter,
                                    u"small", 0, 9, FBoundedFilter, u"big", 10, 20, 0);
         },
         [&](void* p, void*) {
             for (int v : {9, 10, 20, 21})
                 FSetPropertyValue(p, Node(group_), v);
         },
         {"Pumps 4", "  size 4", "    0  ->  9 1", "    10  ->  20 2"}},
        {"string ranges compare by unit",
         3,
         [&] {
             return FCreateProperty(group_, F_BOUNDED, 3, FObjectName, u"tag", FBoundedFilter,
                                    u"am", u"a", u"m", 0);
         },
         [&](void* p, void*) {
             for (const char16_t* v : {u"a", u"m", u"ma", u"z"})
                 FSetPropertyValue(p, Node(group_), v);
         },
         {"Pumps 4", "  tag 4", "    a  ->  m 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        void* p = c.property();
        void* rowGroup = group_;
        ASSERT_EQ(FErrorCode, 0);
        c.values(p, nullptr);
        EXPECT_EQ(Rows(rowGroup), c.rows);
        // The range row carries its lower bound as its value.
        const LegendEntries all = Collect(T_NOEUD);
        for (const LegendEntry& g : all) {
            if (g.group != rowGroup) continue;
            for (const LegendEntry& pe : g.children)
                for (const LegendEntry& r : pe.children) {
                    EXPECT_EQ(r.valueKind, c.type);
                }
        }
        // Each case has a group of its own.
        group_ = FCreateGroup(F_NODE_TYPE, FNotes, u"Pumps", 0);
    }
}

TEST_F(LegendEntryTest, GroupsOutOfLegendsAndPriorities) {
    void* hidden = FCreateGroup(F_NODE_TYPE, FNotes, u"Hidden", FLegendVisibility, 0, 0);
    void* top = FCreateGroup(F_NODE_TYPE, FNotes, u"Top", FPriority, 900, 0);
    Node(group_);
    Node(hidden); // dominant, but listed in no legend
    Node(top);
    Node(top);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Top 2", "Pumps 1"}));
    EXPECT_TRUE(Collect(T_ARC).empty());
}

TEST_F(LegendEntryTest, FilterEntriesAreNumberedFromTheEndOfTheirChain) {
    void* one = FCreateProperty(group_, F_DISCRETE, 1, FDiscreteFilter, u"only", 1, 0);
    void* three = FCreateProperty(group_, F_BOUNDED, 1, FBoundedFilter, u"a", 0, 1, FBoundedFilter,
                                  u"b", 2, 3, FBoundedFilter, u"c", 4, 5, 0);
    ASSERT_EQ(FErrorCode, 0);
    Record* only = FindFilterEntry(GetDiscreteFilter(R(one)), 1);
    EXPECT_EQ(GetFilterValueIndex(only), 1);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(GetFilterValueIndex(FindFilterEntry(GetBoundedFilter(R(three)), n)), n);
    EXPECT_EQ(GetFilterValueIndex(R(group_)), 0);
}

} // namespace
} // namespace vesk::testing
