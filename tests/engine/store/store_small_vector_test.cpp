// The in-place vector that attribute lists use: values survive growth past the in-place
// capacity, copies and moves, and appending one of its own values.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "store/small_vector.h"

namespace vesk::testing {
namespace {

std::vector<int> Values(const SmallVector<int, 2>& v) {
    return std::vector<int>(v.begin(), v.end());
}

TEST(SmallVector, GrowsCopiesAndMovesWithoutLosingValues) {
    SmallVector<int, 2> v;
    EXPECT_TRUE(v.empty());
    for (int i = 1; i <= 5; ++i)
        v.emplace_back() = i;
    v.push_back(v.front()); // an element of the vector itself, while it grows
    EXPECT_EQ(Values(v), (std::vector<int>{1, 2, 3, 4, 5, 1}));
    EXPECT_EQ(std::vector<int>(v.rbegin(), v.rend()), (std::vector<int>{1, 5, 4, 3, 2, 1}));

    SmallVector<int, 2> copy = v;
    copy[0] = 9;
    EXPECT_EQ(v[0], 1) << "a copy owns its values";

    SmallVector<int, 2> small;
    small.emplace_back() = 7;
    for (SmallVector<int, 2>* source : {&copy, &small}) {
        const std::vector<int> expected = Values(*source);
        SmallVector<int, 2> moved = std::move(*source);
        EXPECT_EQ(Values(moved), expected);
        EXPECT_TRUE(source->empty());
        source->emplace_back() = 3; // a moved-from vector is usable again
        EXPECT_EQ(Values(*source), (std::vector<int>{3}));
    }

    const std::vector<int> other{4, 5, 6};
    v.assign(other.begin(), other.begin() + 2);
    EXPECT_EQ(Values(v), (std::vector<int>{4, 5}));
}

} // namespace
} // namespace vesk::testing
