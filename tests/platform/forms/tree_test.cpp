#include "platform/forms/forms_error.h"
#include "platform/forms/keys.h"
#include "platform/forms/tree.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::forms {
namespace {

using Nodes = std::vector<int>;
using Log = std::vector<std::string>;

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
    EXPECT_EQ(tree.Position(last), 5);
    EXPECT_EQ(tree.Children(plain), 6);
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
        tree.Select(c.selectChildOf ? grandchild : removed);
        tree.Remove(removed);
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

class TreeEventsTest : public ::testing::Test {
  protected:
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

TEST_F(TreeEventsTest, VisibleRowsAndImagesFollowExpansion) {
    tree.SetImage(b, 3);
    tree.SetExpandedImage(b, 4);
    EXPECT_EQ(tree.VisibleNodes(), (Nodes{root, a, b}));
    EXPECT_EQ(tree.ShownImage(b), 3);
    tree.EnsureVisible(b1);
    EXPECT_EQ(tree.VisibleNodes(), (Nodes{root, a, b, b1}));
    EXPECT_EQ(tree.NodeAtRow(3), b1);
    EXPECT_EQ(tree.NodeAtRow(4), 0);
    EXPECT_EQ(tree.ShownImage(b), 4);
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace vesk::forms
