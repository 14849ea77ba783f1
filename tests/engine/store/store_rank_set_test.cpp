// The rank set against a plain ordered set, over the orders in which the type lists use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "store/rank_set.h"

namespace vesk::testing {
namespace {

// Every rank the set can be asked for, compared with counting in the reference.
void ExpectSameRanks(const RankSet& set, const std::set<std::uint32_t>& reference) {
    ASSERT_EQ(set.Size(), reference.size());
    std::uint32_t below = 0;
    auto it = reference.begin();
    for (std::uint32_t key = 0; key < set.Capacity() + 70; ++key) {
        while (it != reference.end() && *it <= key) {
            ++it;
            ++below;
        }
        ASSERT_EQ(set.Rank(key), below) << key;
        ASSERT_EQ(set.Contains(key), reference.contains(key)) << key;
    }
}

TEST(RankSetTest, RanksMatchAPlainSetWhateverTheOrderOfChanges) {
    struct Case {
        const char* what;
        int steps;
        bool growing; // keys added above all others, as the type lists do
        int eraseEvery;
    };
    const Case cases[] = {
        {"appends only", 3000, true, 0},
        {"appends with erasures", 3000, true, 3},
        {"random keys", 1500, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 random(7);
        RankSet set;
        std::set<std::uint32_t> reference;
        std::vector<std::uint32_t> members;
        std::uint32_t next = 1;
        for (int step = 1; step <= c.steps; ++step) {
            if (c.eraseEvery != 0 && step % c.eraseEvery == 0 && !members.empty()) {
                const std::size_t at = random() % members.size();
                set.Erase(members[at]);
                reference.erase(members[at]);
                members[at] = members.back();
                members.pop_back();
            } else {
                std::uint32_t key = next++;
                if (!c.growing) do
                        key = static_cast<std::uint32_t>(random() % 5000);
                    while (reference.contains(key));
                // Room doubles on the way, as the type lists ask for it.
                if (key >= set.Capacity()) set.Reserve(std::max(1024U, set.Capacity() * 2));
                if (key >= set.Capacity()) set.Reserve(key + 1);
                set.Insert(key);
                reference.insert(key);
                members.push_back(key);
            }
            if (step % 500 == 0) ExpectSameRanks(set, reference);
        }
        ExpectSameRanks(set, reference);
        // Emptied and filled again from the top down, as a renumbering does.
        set.Clear();
        reference.clear();
        for (std::uint32_t key = 700; key > 0; --key) {
            set.Insert(key);
            reference.insert(key);
        }
        ExpectSameRanks(set, reference);
    }
}

} // namespace
} // namespace vesk::testing
