// How the tree layouts read a net: the link tree built from a list, the index of its nodes, the
// links met at a node, and what a layout leaves in the journal and the error code for them.
#include <algorithm>
#include <string>
#include <vector>

#include "layout/layout_common.h"
#include "layout/link_order.h"
#include "layout/link_tree.h"
#include "layout/reach_graph.h"
#include "layout/record_index.h"
#include "layout_support.h"
#include "store/type_order.h"

namespace vesk::testing {
namespace {

using layout::BuildLinkTree;
using layout::ForEachIncidentLink;
using layout::kNone;
using layout::LinkTree;
using layout::RecordIndex;

class LinkReadingTest : public LayoutTest {
  protected:
    // The journal so far: the engine writes it to the error file.
    static std::string Journal() { return ErrorFile(); }
    static void* Other(void* link) {
        void* o = nullptr;
        void* e = nullptr;
        FGetNodesConnectedToLink(link, &o, &e);
        return e;
    }
    static std::vector<void*> Incident(void* node, int rel) {
        std::vector<void*> out;
        ForEachIncidentLink(R(node), rel, [&](Record* l) { out.push_back(l); });
        return out;
    }
};

TEST_F(LinkReadingTest, IndexFindsEveryRecordItHoldsAndNothingElse) {
    // Enough nodes to fill several slabs, links between them in slabs of their own.
    std::vector<void*> nodes;
    for (int i = 0; i < 2000; ++i)
        nodes.push_back(Node(u"", i, 0));
    void* other = Link(nodes[0], nodes[1]);
    RecordIndex index;
    EXPECT_EQ(index.Find(R(nodes[0])), -1);
    for (std::size_t i = 0; i < nodes.size(); i += 2)
        EXPECT_EQ(index.TryEmplace(R(nodes[i]), static_cast<int>(i)),
                  std::make_pair(static_cast<int>(i), true));
    // A record met again keeps its first index.
    EXPECT_EQ(index.TryEmplace(R(nodes[6]), 1000), std::make_pair(6, false));
    EXPECT_EQ(index.Size(), nodes.size() / 2);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(index.Find(R(nodes[i])), i % 2 == 0 ? static_cast<int>(i) : -1) << i;
    // Only the start of a record names it.
    int local = 0;
    const auto* inside =
        reinterpret_cast<const Record*>(reinterpret_cast<const char*>(nodes[0]) + 8);
    for (const Record* r :
         {static_cast<const Record*>(other), inside, reinterpret_cast<const Record*>(&local),
          static_cast<const Record*>(nullptr)})
        EXPECT_FALSE(index.Contains(r));
}

TEST_F(LinkReadingTest, TreeNotesEachOriginOnceAndHangsANodeUnderItsFirst) {
    void* a = Node(u"A", 0, 0);
    void* b = Node(u"B", 10, 0);
    void* c = Node(u"C", 20, 0);
    void* d = Node(u"D", 30, 0);
    void* x = Node(u"X", 40, 0);
    void* ax1 = Link(a, x);
    void* ax2 = Link(a, x); // parallel: the same pair again
    void* bx = Link(b, x);
    void* cx = Link(c, x);
    void* dc = Link(d, c);
    const LinkTree t = BuildLinkTree({ax1, bx, ax2, cx, ax1, bx, dc, cx});
    auto at = [&](void* n) { return t.index.Find(R(n)); };
    ASSERT_EQ(t.nodes.size(), 5u);
    const int ia = at(a), ib = at(b), ic = at(c), id = at(d), ix = at(x);
    EXPECT_EQ(t.originLinks,
              (std::vector<std::pair<int, int>>{{ia, ix}, {ib, ix}, {ic, ix}, {id, ic}}));
    const layout::TreeNode& nx = t.nodes[static_cast<std::size_t>(ix)];
    EXPECT_EQ(nx.originCount, 3);
    EXPECT_EQ(nx.firstOrigin, ic); // the origin met most recently
    EXPECT_EQ(nx.parent, ia);
    EXPECT_EQ(t.nodes[static_cast<std::size_t>(ia)].childCount, 1);
    EXPECT_EQ(t.nodes[static_cast<std::size_t>(ib)].firstChild, kNone);
    EXPECT_EQ(t.nodes[static_cast<std::size_t>(ic)].originCount, 1);
    EXPECT_EQ(t.nodes[static_cast<std::size_t>(ic)].parent, id);
}

TEST_F(LinkReadingTest, LinksAtANodeComeAsTheEngineListsThem) {
    void* n = Node(u"N", 0, 0);
    void* a = Node(u"A", 10, 0);
    void* b = Node(u"B", 20, 0);
    const std::vector<void*> made = {Link(a, n), Link(n, a), Link(n, n), Link(b, n),
                                     Link(n, b), Link(a, n), Link(n, a)};
    FDeleteLink(made[3]);
    auto listed = [](void* node, int direction) {
        FObjectList* l = FGetIncidentLinks(node, direction);
        std::vector<void*> out = Cells(l);
        FDeleteList(l);
        return out;
    };
    for (void* node : {n, a, b}) {
        EXPECT_EQ(Incident(node, R_NOEUD_ARC_EXT), listed(node, 2044));
        EXPECT_EQ(Incident(node, R_NOEUD_ARC_ORIG), listed(node, 2045));
    }
    EXPECT_EQ(layout::OutgoingExtremities(R(n)), (std::vector<Record*>{R(a), R(n), R(b), R(a)}));
    EXPECT_TRUE(layout::OutgoingExtremities(R(made[0])).empty());
}

TEST_F(LinkReadingTest, BendsGoOnEveryIncomingLinkInTheEnginesOrder) {
    void* r = Node(u"R", 50, 100);
    void* a = Node(u"A", 50, 50);
    void* x = Node(u"X", 20, 0);
    void* y = Node(u"Y", 80, 0);
    void* z = Node(u"Z", 0, 0);
    void* ra = Link(r, a);
    void* ax = Link(a, x);
    void* zx = Link(z, x); // not listed, from a node the layout leaves alone
    void* ax2 = Link(a, x);
    void* ay = Link(a, y);
    FObjectList* links = List({ra, ax, ax2, ay});
    const std::size_t before = Journal().size();
    ASSERT_EQ(FTkApplyTreeLayout(0, 100, 0, 100, links, 1, 0, 0.5), 0);
    FDeleteList(links);
    for (void* l : {ax, zx, ax2, ay})
        EXPECT_EQ(FGetNumberOfLinkPoints(l), 1);
    // After X's move, its incoming links oldest first, as FGetIncidentLinks lists them.
    auto name = [](const char* type, void* object) {
        return std::string(type) + "(" + std::to_string(TypeOrderIndex(R(object))) + ")";
    };
    const std::string journal = Journal().substr(before);
    const std::size_t moveX = journal.find("FMoveNode(" + name("NOEUD", x));
    ASSERT_NE(moveX, std::string::npos);
    std::vector<std::size_t> at;
    for (void* l : {ax, zx, ax2})
        at.push_back(journal.find("FAddLinkPoint(" + name("ARC", l), moveX));
    EXPECT_NE(at[2], std::string::npos);
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
}

// Growing downwards, a link leaving further to the right comes first; links leaving alike keep
// their list order; origins go by creation, whether or not the list had them grouped.
TEST_F(LinkReadingTest, LinksAreOrderedByOriginThenByTheirWayOut) {
    void* r = Node(u"R", 500, 1000);
    std::vector<void*> children;
    std::vector<void*> links;
    for (int i = 0; i < 20; ++i) {
        const int place = i * 7 % 20; // the list meets them out of place
        children.push_back(Node(u"", 10 + 45.0 * place, 0));
        links.push_back(Link(r, children.back()));
    }
    void* twin = Link(r, children[3]); // leaves exactly as links[3] does
    void* below = Node(u"B", 0, -500);
    void* fromChild = Link(children[0], below);
    std::vector<void*> expected = links;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](void* a, void* b) { return Pos(Other(a)).x > Pos(Other(b)).x; });
    expected.insert(std::find(expected.begin(), expected.end(), links[3]) + 1, twin);
    expected.push_back(fromChild);
    for (bool grouped : {true, false}) {
        SCOPED_TRACE(grouped);
        std::vector<void*> given = links;
        given.insert(given.begin() + 5, twin);
        given.insert(grouped ? given.end() : given.begin(), fromChild);
        FObjectList* list = List(given);
        layout::OrderLinks(list, 1);
        EXPECT_EQ(Cells(list), expected);
        FDeleteList(list);
    }
}

// Beyond the listed tree the radial fan-out walks what the nodes' own links reach: here a node
// of the tree reached again from another branch, and a pair of nodes outside the list that
// reach each other.
TEST_F(LinkReadingTest, RadialTurnsWhatTheTreeReachesBeyondTheList) {
    void* r = Node(u"R", 100, 100);
    void* a = Node(u"A", 200, 150);
    void* b = Node(u"B", 300, 120);
    void* c = Node(u"C", 400, 700);
    void* d = Node(u"D", 600, 300);
    void* e = Node(u"E", 500, 100);
    void* f = Node(u"F", 800, 900);
    FObjectList* links = List({Link(r, a), Link(r, b), Link(a, c), Link(b, d)});
    Link(c, e);
    Link(d, c);
    Link(e, f);
    Link(f, e);
    EXPECT_EQ(FTkApplyRadialLayout(0, 1000, 0, 1000, links, 0, 0, -1), nullptr);
    FDeleteList(links);
    const std::vector<XY> expected = {{500, 500}, {500, 725}, {500, 275}, {500, 50},
                                      {500, 50},  {500, 900}, {200, 100}};
    const std::vector<XY> got = Positions({r, a, b, c, d, e, f});
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_XY(got[i], expected[i].x, expected[i].y);
    }
}

TEST_F(LinkReadingTest, LayoutsReadingLinksClearTheErrorCodeAsTheQueriesDo) {
    void* a = Node(u"A", 0, 0);
    void* b = Node(u"B", 10, 0);
    void* cycle[] = {Link(a, b), Link(b, a)};
    void* node = a;
    struct Case {
        const char* name;
        bool (*run)(FObjectList*);
    };
    const Case cases[] = {
        {"tree",
         [](FObjectList* l) { return FTkApplyTreeLayout(0, 100, 0, 100, l, 1, 0, 0.5) == 1; }},
        {"radial",
         [](FObjectList* l) {
             return FTkApplyRadialLayout(0, 100, 0, 100, l, 0, 0, -1) == nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FObjectList* links = List({cycle[0], cycle[1]});
        // A refused call leaves its error; the layout's reading of the links clears it.
        EXPECT_EQ(FGetIncidentLinks(node, 7), nullptr);
        ASSERT_NE(FErrorCode, 0);
        EXPECT_TRUE(c.run(links));
        EXPECT_EQ(FErrorCode, 0);
        // A list without links reads nothing and leaves the code alone.
        FObjectList* none = List({node});
        EXPECT_EQ(FGetIncidentLinks(node, 7), nullptr);
        const int code = FErrorCode;
        c.run(none);
        EXPECT_EQ(FErrorCode, code);
        FDeleteList(none);
        FDeleteList(links);
    }
}

} // namespace
} // namespace vesk::testing
