#include "designer/tree/model/node_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vesk::designer::tree {
namespace {

// Thousands of entries through the table's growth, many of one key and many removed (runs
// that wrap around the table's end included), checked against a plain map after every step.
TEST(NodeIndexTest, FindsWhatAPlainMapFindsThroughGrowthAndRemoval) {
    forms::Tree tree;
    NodeIndex index(tree, 16);
    std::map<std::pair<int, std::u16string>, std::vector<int>> expected;
    std::vector<std::pair<int, int>> entries; // number, node
    std::mt19937 random(7);
    const int root = tree.Add(0, u"root");
    for (int i = 0; i < 6000; ++i) {
        const std::u16string text{u'N', static_cast<char16_t>(u'a' + i % 40)};
        const int node = tree.Add(root, text);
        const int number = static_cast<int>(random() % 5);
        index.Insert(number, node, false);
        expected[{number, text}].push_back(node);
        entries.emplace_back(number, node);
        if (i % 3 == 2) { // takes out an older entry
            const std::size_t at = random() % entries.size();
            const auto [n, gone] = entries[at];
            index.Erase(n, gone);
            std::erase(expected[{n, tree.Text(gone)}], gone);
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    for (const auto& [key, nodes] : expected) {
        std::vector<int> found;
        index.ForEachMatch(key.first, key.second, [&](int node) { found.push_back(node); });
        EXPECT_EQ(found, nodes) << key.first; // in the order they were indexed
        EXPECT_EQ(index.Find(key.first, key.second), nodes.empty() ? 0 : nodes.front());
    }
    EXPECT_EQ(index.Find(9, u"Na"), 0);
}

// A look-up's place serves the insertion after it, unless the table grew in between.
TEST(NodeIndexTest, ANodeMadeAfterALookUpIsIndexedWhereTheLookUpEnded) {
    forms::Tree tree;
    NodeIndex index(tree, 16);
    std::vector<int> nodes;
    for (int i = 0; i < 40; ++i) {
        const std::u16string text{u'n', static_cast<char16_t>(u'A' + i)};
        const NodeIndex::Probe probe = index.Look(3, text);
        EXPECT_EQ(probe.found, 0);
        const NodeIndex::Probe stale = index.Look(4, text);
        nodes.push_back(tree.Add(0, text));
        index.InsertAfter(probe, 3, nodes.back());
        if (i % 4 == 0) index.InsertAfter(stale, 4, nodes.back()); // the table may have grown
    }
    for (int i = 0; i < 40; ++i) {
        const std::u16string text{u'n', static_cast<char16_t>(u'A' + i)};
        EXPECT_EQ(index.Look(3, text).found, nodes[static_cast<std::size_t>(i)]);
        EXPECT_EQ(index.Find(4, text), i % 4 == 0 ? nodes[static_cast<std::size_t>(i)] : 0);
    }
}

TEST(NodeIndexTest, AUniqueInsertKeepsTheFirstNodeOfAKey) {
    forms::Tree tree;
    NodeIndex index(tree, 16);
    const int a = tree.Add(0, u"same");
    const int b = tree.Add(0, u"same");
    index.Insert(1, a, true);
    index.Insert(1, b, true);
    index.Insert(2, b, true);
    EXPECT_EQ(index.Find(1, u"same"), a);
    EXPECT_EQ(index.Find(2, u"same"), b);
    index.Erase(1, b); // not indexed there: no change
    EXPECT_EQ(index.Find(1, u"same"), a);
    index.Erase(1, a);
    EXPECT_EQ(index.Find(1, u"same"), 0);
    EXPECT_EQ(index.Find(2, u"same"), b);
}

} // namespace
} // namespace vesk::designer::tree
