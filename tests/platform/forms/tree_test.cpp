/*
 * Checks the tree model behind a tree view: index numbering, sorted child lists, selection, and
 * the events a user's actions raise. Index 0 stands for the parent of the top nodes and also ends
 * a walk with Child, Next and Previous. The ordering tests compare two ways to the same list, and
 * the random one runs the tree beside a plain model and a view fed by notifications, comparing the
 * three after each step. The event tests share one small tree and a log, in which calls from code
 * leave no entry and user actions do.
 */
#include "platform/forms/forms_error.h"
#include "platform/forms/keys.h"
#include "platform/forms/tree.h"
#include "platform/text/path.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace vesk::forms {
namespace {

using Nodes = std::vector<int>;
using Log = std::vector<std::string>;

// Walks the sibling links from the first child until Next gives 0, so the result shows the order
// of the links, not of the indexes.
std::vector<std::u16string> ChildTexts(const Tree& tree, int parent) {
    std::vector<std::u16string> texts;
    for (int n = tree.Child(parent); n != 0; n = tree.Next(n))
        texts.push_back(tree.Text(n));
    return texts;
}

TEST(Tree, IndexesFromOneAreKeptForLifeAndNeverGivenTwice) {
    Tree tree;
    const int workspace = tree.Add(0, u"Workspace");
    EXPECT_EQ(workspace, 1);
    for (int i = 2; i <= 10; ++i)
        EXPECT_EQ(tree.Add(workspace, u"fixed " + std::u16string(1, u'0' + i % 10)), i);
    const int extra = tree.Add(3, u"extra");
    const int inner = tree.Add(extra, u"inner");
    // extra is 11 and inner 12, and removing extra takes inner with it. With 4 gone too, the next
    // Add still gives 13, since freed indexes are not reused.
    tree.Remove(extra);
    EXPECT_FALSE(tree.Exists(extra));
    EXPECT_FALSE(tree.Exists(inner));
    tree.Remove(4);
    EXPECT_EQ(tree.Add(workspace, u"later"), 13);
    for (int i : {1, 2, 3, 5, 10})
        EXPECT_TRUE(tree.Exists(i)) << i;
    EXPECT_EQ(tree.Text(5), u"fixed 5");
    EXPECT_EQ(tree.Count(), 10);
    try {
        tree.Text(4);
        FAIL();
    } catch (const FormsError& e) {
        EXPECT_EQ(e.Code(), FormsErrorCode::NotFound);
    }
    EXPECT_THROW(tree.Add(99, u"orphan"), FormsError);
}

TEST(Tree, SortedNodesKeepTheirChildrenInCaptionOrder) {
    Tree tree;
    const int sorted = tree.Add(0, u"Types");
    const int plain = tree.Add(0, u"Documents");
    tree.SetSorted(sorted, true);
    for (const char16_t* t : {u"pole", u"Node", u"arrow", u"node", u"Link"}) {
        tree.Add(sorted, t);
        tree.Add(plain, t);
    }
    EXPECT_EQ(ChildTexts(tree, sorted),
              (std::vector<std::u16string>{u"arrow", u"Link", u"Node", u"node", u"pole"}));
    EXPECT_EQ(ChildTexts(tree, plain),
              (std::vector<std::u16string>{u"pole", u"Node", u"arrow", u"node", u"Link"}));
    // A renamed child moves to its new place; turning sorting on orders what is there.
    tree.SetText(tree.Child(sorted), u"zone");
    EXPECT_EQ(ChildTexts(tree, sorted).back(), u"zone");
    tree.SetSorted(plain, true);
    EXPECT_EQ(ChildTexts(tree, plain),
              (std::vector<std::u16string>{u"arrow", u"Link", u"Node", u"node", u"pole"}));
    // Turned off again, new children go last and navigation still holds.
    tree.SetSorted(plain, false);
    const int last = tree.Add(plain, u"aaa");
    EXPECT_EQ(tree.Next(tree.Previous(last)), last);
    // Positions count from 0, so the sixth child is at 5.
    EXPECT_EQ(tree.Position(last), 5);
    EXPECT_EQ(tree.Children(plain), 6);
}

// Turning sorting on orders a whole list at once: the order must be the one a child at a
// time gives, whatever the captions share or where they first differ.
TEST(Tree, SortingAListAtOnceGivesTheOrderOfSortedInsertion) {
    using Texts = std::vector<std::u16string>;
    const std::u16string nul(1, u'\0');
    // Captions compare by folded units, not by number: the first list sorts to T0, t1, T1, T10,
    // T100, T2, with t1 before T1 because it was added earlier.
    const std::vector<Texts> cases = {
        {u"T10", u"T2", u"t1", u"T100", u"T1", u"T0"},
        // A long shared part, then the difference beyond four units.
        {u"LeftClick-Type12345", u"leftclick-type12344", u"LeftClick-Type1234",
         u"LEFTCLICK-TYPE12345", u"LeftClick-Type"},
        // One caption a prefix of all the others; empty captions.
        {u"ab", u"abc", u"", u"a", u"abd", u"", u"ABC"},
        // A zero unit ties with a caption that ends there until the texts are read.
        {u"ab" + nul + u"c", u"ab", u"ab" + nul, u"ab" + nul + nul, u"ab" + nul + u"b"},
        // Units above the first byte, and letters that fold.
        {u"\u00e9tat", u"\u00C9tat", u"\u0436a", u"\u0416", u"zz", u"\uffff", u"\u0100"},
        {u"same", u"same", u"SAME", u"same"},
    };
    for (const Texts& texts : cases) {
        Tree tree;
        const int atOnce = tree.Add(0, u"at once");
        const int oneByOne = tree.Add(0, u"one by one");
        tree.SetSorted(oneByOne, true);
        std::vector<int> made;
        for (const std::u16string& t : texts) {
            made.push_back(tree.Add(atOnce, t));
            tree.Add(oneByOne, t);
        }
        tree.SetSorted(atOnce, true);
        // The texts are compared unfolded, so a swap of same and SAME shows here; a swap of two
        // equal texts shows only in the index check below.
        EXPECT_EQ(ChildTexts(tree, atOnce), ChildTexts(tree, oneByOne));
        // Equal captions keep their creation order, and the links follow the list.
        std::vector<int> order;
        for (int n = tree.Child(atOnce); n != 0; n = tree.Next(n))
            order.push_back(n);
        for (std::size_t i = 1; i < order.size(); ++i) {
            if (text::FoldCase(tree.Text(order[i - 1])) == text::FoldCase(tree.Text(order[i]))) {
                EXPECT_LT(order[i - 1], order[i]);
            }
            EXPECT_EQ(tree.Previous(order[i]), order[i - 1]);
            EXPECT_EQ(tree.Position(order[i]), static_cast<int>(i));
        }
    }
}

TEST(Tree, RemovingTheSelectionMovesItToANeighbourOrTheParent) {
    struct Case {
        const char* what;
        int removeSibling; // 0 first, 1 middle, 2 last
        bool selectChildOf;
        int expected; // sibling number, -1 for the parent
    };
    const Case cases[] = {
        {"first", 0, false, 1},
        {"middle", 1, false, 2},
        {"last", 2, false, 1},
        {"a child of the removed", 1, true, 2},
    };
    for (const Case& c : cases) {
        Tree tree;
        const int root = tree.Add(0, u"root");
        const Nodes kids = {tree.Add(root, u"a"), tree.Add(root, u"b"), tree.Add(root, u"c")};
        const int grandchild = tree.Add(kids[1], u"b1");
        const int removed = kids[static_cast<std::size_t>(c.removeSibling)];
        // b1 sits under b, so in the last case the selection is lost along with its parent and
        // goes to c, the neighbour of the removed b.
        tree.Select(c.selectChildOf ? grandchild : removed);
        tree.Remove(removed);
        // Removing a selects b and removing b selects c, the next sibling; c has none after it, so
        // the selection goes back to b.
        EXPECT_EQ(tree.Selected(), kids[static_cast<std::size_t>(c.expected)]) << c.what;
    }
    Tree tree;
    const int root = tree.Add(0, u"root");
    const int only = tree.Add(root, u"only");
    tree.Select(only);
    tree.Remove(only);
    EXPECT_EQ(tree.Selected(), root);
    tree.Remove(root);
    EXPECT_EQ(tree.Selected(), 0);
}

// A plain model of the tree's order: children of a sorted node by folded caption then index,
// others in the order they came; turning sorting off keeps the order the children have.
struct Reference {
    struct Entry {
        std::u16string text;
        int parent = 0;
        bool sorted = false;
        Nodes children;
    };
    // Entry 0 is the parent of the top nodes. It stays for the whole run, so nodes.at(parent)
    // works for them too, and the model has one entry more than the tree counts.
    std::map<int, Entry> nodes{{0, {}}};

    // Folded captions compare first; a tie goes to the lower index, which makes the order total
    // and keeps equal captions in creation order.
    bool Before(int a, int b) const {
        const int c = text::FoldCase(nodes.at(a).text).compare(text::FoldCase(nodes.at(b).text));
        return c != 0 ? c < 0 : a < b;
    }
    // Puts child before the first sibling it precedes, which relies on the list being in order
    // already; in an unsorted parent, or when it precedes none, it goes last. The child's own text
    // must be in nodes first, as Before reads it.
    void Place(int parent, int child) {
        Nodes& list = nodes.at(parent).children;
        auto at = list.end();
        if (nodes.at(parent).sorted)
            at = std::find_if(list.begin(), list.end(), [&](int c) { return Before(child, c); });
        list.insert(at, child);
    }
    // Unlinks child from its parent's list but keeps its entry, so a rename can Take, change the
    // text and Place again.
    void Take(int child) {
        Nodes& list = nodes.at(nodes.at(child).parent).children;
        list.erase(std::find(list.begin(), list.end(), child));
    }
    // Erases node and its descendants, but not the mention in its parent's list. Take must run
    // first, as it looks the parent up through the entry erased here.
    void Drop(int node) {
        for (int c : Nodes(nodes.at(node).children))
            Drop(c);
        nodes.erase(node);
    }
};

// The order the view was told of, kept from its notifications alone.
class MirrorView final : public TreeModelView {
  public:
    explicit MirrorView(const Tree& tree) : tree_(tree) {}
    // Asks the tree for the parent, so the node has to be linked by the time this is called. The
    // position counts from 0 and may equal the list's size, for an append.
    void NodeAdded(int index, int position) override {
        Nodes& list = children[tree_.Parent(index)];
        ASSERT_LE(static_cast<std::size_t>(position), list.size());
        list.insert(list.begin() + position, index);
    }
    // Relies on being called while the tree can still name the node's parent. Lists kept under
    // removed nodes are not looked at again, since their indexes are not reused.
    void NodeRemoving(int index) override {
        Nodes& list = children[tree_.Parent(index)];
        list.erase(std::find(list.begin(), list.end(), index));
    }
    void NodeChanged(int) override {}
    void ChildrenReordered(int parent) override {
        Nodes& list = children[parent];
        list.clear();
        for (int n = tree_.Child(parent); n != 0; n = tree_.Next(n))
            list.push_back(n);
    }
    // The target is a position in the list after the node has been taken out: moving a in a, b, c
    // from 0 to 2 gives b, c, a. Inserting before erasing would give b, a, c.
    void NodeMoved(int parent, int index, int from, int to) override {
        Nodes& list = children[parent];
        ASSERT_LT(static_cast<std::size_t>(from), list.size());
        ASSERT_EQ(list[static_cast<std::size_t>(from)], index);
        list.erase(list.begin() + from);
        ASSERT_LE(static_cast<std::size_t>(to), list.size());
        list.insert(list.begin() + to, index);
    }
    void SelectionChanged() override {}
    std::map<int, Nodes> children;

  private:
    const Tree& tree_;
};

// Random adds, renames, sorts and removals against the plain model: every node's children,
// walked either way, by position and as the view was told, stay in the model's order. Small
// trees of short lists, and long lists under a few parents, which keep their order in a list
// of their own besides the links.
TEST(Tree, ChildrenKeepTheirOrderThroughAnyChanges) {
    struct Shape {
        const char* what;
        int steps;
        std::size_t keep;  // removals start above this many nodes
        std::size_t under; // adds go under one of the first this many nodes; 0 for any
    };
    const Shape shapes[] = {{"short lists", 600, 25, 0}, {"long lists", 1500, 160, 3}};
    const std::u16string texts[] = {u"pole",  u"Pole",      u"node",      u"Node 10", u"node 9",
                                    u"arrow", u"\u00C9tat", u"\u00e9tat", u"",        u"zone"};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // A fixed seed and a plain remainder give the same steps in each run, so a step number in
        // a failure can be reproduced.
        std::mt19937 random(7);
        const auto pick = [&](std::size_t n) {
            return static_cast<std::size_t>(random() % static_cast<unsigned>(n));
        };
        Tree tree;
        MirrorView view(tree);
        tree.SetView(&view);
        Reference ref;
        for (int step = 0; step < shape.steps; ++step) {
            Nodes live;
            // The map runs in index order, so live starts with 0 and then the oldest living nodes;
            // the long-list shape picks its parents from the first three of these.
            for (const auto& [index, entry] : ref.nodes)
                live.push_back(index);
            const int node = live[pick(live.size())];
            const std::u16string& text = texts[pick(std::size(texts))];
            // Node 0 only gets children here, so it is held to case 0. For other nodes about five
            // steps in ten add, two rename, two toggle sorting and one removes.
            switch (pick(node == 0 ? 1 : 10)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4: {
                const int parent =
                    shape.under == 0 ? node : live[pick(std::min(shape.under, live.size()))];
                const int added = tree.Add(parent, text);
                ref.nodes[added] = {text, parent, false, {}};
                ref.Place(parent, added);
                break;
            }
            case 5:
            case 6:
                tree.SetText(node, text);
                // In an unsorted parent a renamed child keeps its place, so Take and Place run for
                // sorted parents alone. Place has to follow the new text, since it compares by it.
                if (ref.nodes.at(ref.nodes.at(node).parent).sorted) ref.Take(node);
                ref.nodes.at(node).text = text;
                if (ref.nodes.at(ref.nodes.at(node).parent).sorted)
                    ref.Place(ref.nodes.at(node).parent, node);
                break;
            case 7:
            case 8: {
                const bool sorted = !ref.nodes.at(node).sorted;
                tree.SetSorted(node, sorted);
                ref.nodes.at(node).sorted = sorted;
                Nodes& list = ref.nodes.at(node).children;
                if (sorted)
                    std::stable_sort(list.begin(), list.end(),
                                     [&](int a, int b) { return ref.Before(a, b); });
                break;
            }
            default:
                // The size includes entry 0: with a keep of 25, removals begin at 24 tree nodes.
                if (ref.nodes.size() < shape.keep) break;
                tree.Remove(node);
                ref.Take(node);
                ref.Drop(node);
                break;
            }
            ASSERT_EQ(tree.Count(), static_cast<int>(ref.nodes.size()) - 1) << step;
            for (const auto& [index, entry] : ref.nodes) {
                SCOPED_TRACE("step " + std::to_string(step) + " node " + std::to_string(index));
                Nodes forward;
                for (int n = tree.Child(index); n != 0; n = tree.Next(n))
                    forward.push_back(n);
                ASSERT_EQ(forward, entry.children);
                Nodes backward;
                // Starts from the last node the forward walk found and then uses Previous alone,
                // so a wrong back link shows even where Next is right.
                for (int n = forward.empty() ? 0 : forward.back(); n != 0; n = tree.Previous(n))
                    backward.insert(backward.begin(), n);
                ASSERT_EQ(backward, entry.children);
                ASSERT_EQ(view.children[index], entry.children);
                ASSERT_EQ(tree.Children(index), static_cast<int>(entry.children.size()));
                for (std::size_t i = 0; i < entry.children.size(); ++i) {
                    ASSERT_EQ(tree.Position(entry.children[i]), static_cast<int>(i));
                    ASSERT_EQ(tree.Parent(entry.children[i]), index);
                    ASSERT_EQ(tree.Text(entry.children[i]), ref.nodes.at(entry.children[i]).text);
                }
            }
        }
    }
}

class TreeEventsTest : public ::testing::Test {
  protected:
    // The indexes are root 1, a 2, b 3 and b1 4, the numbers seen in the logs. Root is open and b
    // folded, and the handlers go in after the building, so the log begins empty.
    void SetUp() override {
        root = tree.Add(0, u"Workspace");
        a = tree.Add(root, u"Alpha");
        b = tree.Add(root, u"Beta");
        b1 = tree.Add(b, u"Beta one");
        tree.SetExpanded(root, true);
        tree.events.nodeClick = [this](int n) { log.push_back("NodeClick " + std::to_string(n)); };
        tree.events.dblClick = [this] { log.push_back("DblClick"); };
        tree.events.expand = [this](int n) { log.push_back("Expand " + std::to_string(n)); };
        tree.events.collapse = [this](int n) { log.push_back("Collapse " + std::to_string(n)); };
        tree.events.mouseDown = [this](int button, int, int, int) {
            log.push_back("MouseDown " + std::to_string(button) + " sel " +
                          std::to_string(tree.Selected()));
        };
        tree.events.mouseUp = [this](int button, int, int, int) {
            log.push_back("MouseUp " + std::to_string(button));
        };
    }
    Tree tree;
    int root = 0, a = 0, b = 0, b1 = 0;
    Log log;
};

TEST_F(TreeEventsTest, OnlyTheUsersLeftClickSelectsAndRaisesNodeClick) {
    tree.Select(a);
    tree.EnsureVisible(b1);
    tree.Remove(b1);
    EXPECT_TRUE(log.empty());
    tree.UserClick(b, kRightButton);
    EXPECT_EQ(tree.Selected(), a);
    tree.UserClick(b, kLeftButton);
    tree.UserClick(b, kLeftButton);
    tree.UserClick(0, kLeftButton);
    // The right click on b leaves a, index 2, selected. MouseDown comes before the selection
    // changes, hence "sel 2" on the first left click. A second left click on the selected node
    // raises NodeClick again, and a click on no node gives the button events alone and keeps the
    // selection.
    EXPECT_EQ(log, (Log{"MouseDown 2 sel 2", "MouseUp 2", "MouseDown 1 sel 2", "NodeClick 3",
                        "MouseUp 1", "MouseDown 1 sel 3", "NodeClick 3", "MouseUp 1",
                        "MouseDown 1 sel 3", "MouseUp 1"}));
    EXPECT_EQ(tree.Selected(), b);
}

TEST_F(TreeEventsTest, KeysAndDoubleClicksWalkAndFold) {
    struct Step {
        int key; // 0 for a double click on the selection
        int selected;
        Log events;
    };
    tree.Select(root);
    // Each step starts from the state the one before left. While b is folded it is the last
    // visible row, so the third Down does nothing. Right opens a folded node, then goes to its
    // first child; Left folds an open node and otherwise goes to the parent. A double click folds
    // or opens the node before DblClick is raised.
    const Step steps[] = {
        {kKeyDown, a, {"NodeClick 2"}},
        {kKeyDown, b, {"NodeClick 3"}},
        {kKeyDown, b, {}},
        {kKeyRight, b, {"Expand 3"}},
        {kKeyRight, b1, {"NodeClick 4"}},
        {kKeyLeft, b, {"NodeClick 3"}},
        {0, b, {"Collapse 3", "DblClick"}},
        {kKeyLeft, root, {"NodeClick 1"}},
        {kKeyUp, root, {}},
        {kKeyLeft, root, {"Collapse 1"}},
        {0, root, {"Expand 1", "DblClick"}},
    };
    for (const Step& s : steps) {
        log.clear();
        if (s.key == 0)
            tree.UserDoubleClick(tree.Selected());
        else
            tree.UserKey(s.key);
        EXPECT_EQ(tree.Selected(), s.selected) << "key " << s.key;
        EXPECT_EQ(log, s.events) << "key " << s.key;
    }
}

// A move the view makes itself (a typed letter, Home, End, the page keys) selects as a click
// does; a move to the selection or to no node raises nothing.
TEST_F(TreeEventsTest, AMoveTheViewMadeSelectsAndRaisesNodeClick) {
    tree.Select(a);
    tree.UserMoveTo(b);
    tree.UserMoveTo(b);
    tree.UserMoveTo(0);
    EXPECT_EQ(tree.Selected(), b);
    EXPECT_EQ(log, (Log{"NodeClick 3"}));
}

TEST_F(TreeEventsTest, VisibleRowsAndImagesFollowExpansion) {
    tree.SetImage(b, 3);
    tree.SetExpandedImage(b, 4);
    EXPECT_EQ(tree.VisibleNodes(), (Nodes{root, a, b}));
    EXPECT_EQ(tree.ShownImage(b), 3);
    // b1 is hidden until this opens b, which also switches the shown image from 3 to 4 and raises
    // no Expand.
    tree.EnsureVisible(b1);
    EXPECT_EQ(tree.VisibleNodes(), (Nodes{root, a, b, b1}));
    EXPECT_EQ(tree.NodeAtRow(3), b1);
    EXPECT_EQ(tree.NodeAtRow(4), 0);
    EXPECT_EQ(tree.ShownImage(b), 4);
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace vesk::forms
