// Result lists: built by prepending, searched, joined and trimmed without owning their values.
#include <vector>

#include "store/result_list.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Builds lists of ResultCell over the addresses of four ints and checks their order, length and
// links. The addresses serve only as identities, and Values flattens a list into a vector for
// comparison.
int values[4];
void* const a = &values[0];
void* const b = &values[1];
void* const c = &values[2];
void* const d = &values[3];

std::vector<void*> Values(const ResultCell* list) {
    std::vector<void*> out;
    for (; list != nullptr; list = list->next)
        out.push_back(list->value);
    return out;
}

TEST(ResultListTest, MakeHoldsValuesLastFirstUpToTheClosingNull) {
    // Each value goes in front of the one before, so a, b, c comes out as c, b, a; the null ends
    // the input, which keeps d out.
    ResultCell* list = MakeResultList({a, b, c, nullptr, d});
    EXPECT_EQ(Values(list), (std::vector<void*>{c, b, a}));
    EXPECT_TRUE(ResultListContains(b, list));
    EXPECT_FALSE(ResultListContains(d, list));
    FreeResultList(list);
    EXPECT_EQ(MakeResultList({nullptr}), nullptr);
    EXPECT_FALSE(ResultListContains(a, nullptr));
}

TEST(ResultListTest, RemoveTakesOnlyTheFirstMatchingCell) {
    struct Case {
        void* value;
        std::vector<void*> left;
        int removed;
    };
    // The list is b, a, b, c.
    const Case cases[] = {
        {b, {a, b, c}, 1}, // first cell: the former second cell heads the list
        {a, {b, b, c}, 1},
        {c, {b, a, b}, 1},
        {d, {b, a, b, c}, 0},
    };
    for (const Case& k : cases) {
        // Make turns c, b, a into a, b, c; prepending b then gives a list that holds b twice.
        ResultCell* list = PrependResult(b, MakeResultList({c, b, a, nullptr}));
        // Starting from -1 shows that the count is written even when nothing matches.
        int removed = -1;
        list = RemoveFromResultList(k.value, list, &removed);
        EXPECT_EQ(Values(list), k.left);
        EXPECT_EQ(removed, k.removed);
        FreeResultList(list);
    }
    int removed = -1;
    EXPECT_EQ(RemoveFromResultList(a, nullptr, &removed), nullptr);
    EXPECT_EQ(removed, 0);
    ResultCell* one = PrependResult(a, nullptr);
    EXPECT_EQ(RemoveFromResultList(a, one, &removed), nullptr);
    EXPECT_EQ(removed, 1);
}

TEST(ResultListTest, AppendLinksWithoutCopying) {
    ResultCell* first = MakeResultList({a, b, nullptr});
    ResultCell* second = MakeResultList({c, d, nullptr});
    EXPECT_EQ(AppendResultList(nullptr, second), second);
    EXPECT_EQ(AppendResultList(first, nullptr), first);
    EXPECT_EQ(Values(first), (std::vector<void*>{b, a}));
    ResultCell* joined = AppendResultList(first, second);
    EXPECT_EQ(joined, first);
    // first has two cells, so the link after its second must be the head of second itself.
    EXPECT_EQ(first->next->next, second);
    EXPECT_EQ(Values(joined), (std::vector<void*>{b, a, d, c}));
    // This also frees the cells of second, which must not be freed again.
    FreeResultList(joined);
}

} // namespace
} // namespace vesk
