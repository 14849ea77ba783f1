// Type lists: newest first, circular through the static head record, emptied back to the head.
#include <random>
#include <vector>

#include "store_support.h"

namespace vesk::testing {
namespace {

class TypeListTest : public StoreTest, public ::testing::WithParamInterface<int> {};

std::vector<Record*> ListOf(int type) {
    std::vector<Record*> out;
    for (Record* r = RecFirstOfType(type);
         r != nullptr && r != RecTypeHead(type) && out.size() < 100; r = RecNextOfType(type, r))
        out.push_back(r);
    return out;
}

TEST_P(TypeListTest, AddIterateRemoveAndReuse) {
    const int type = GetParam();
    const TypeInfo& info = g_types[type];
    Record* head = RecTypeHead(type);
    // Three records made by hand, to see that the list add writes the tag.
    Record* r[3];
    for (Record*& x : r) {
        x = RecAllocate(type);
        x->tag = 0;
        RecAddToTypeList(type, x);
        EXPECT_EQ(x->tag, type);
        made_.push_back(x);
    }
    EXPECT_EQ(ListOf(type), (std::vector<Record*>{r[2], r[1], r[0]}));
    EXPECT_EQ(LinkAt(r[0], info.list_next), head);
    if (info.list == ListForm::Double) {
        EXPECT_EQ(RecPrevOfType(type, head), r[0]);
    }
    EXPECT_EQ(Verify(), "");

    // Middle, then first, then last (the only one).
    const std::vector<std::vector<int>> left{{2, 0}, {0}, {}};
    const int order[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        RecUnlinkAndFree(type, r[order[i]]);
        EXPECT_FALSE(IsRecordOfType(type, r[order[i]]));
        std::vector<Record*> expect;
        for (int k : left[i])
            expect.push_back(r[k]);
        EXPECT_EQ(ListOf(type), expect);
        EXPECT_EQ(Verify(), "");
    }
    EXPECT_EQ(RecFirstOfType(type), nullptr);
    EXPECT_EQ(LinkAt(head, info.list_next), head);

    // An emptied list takes records as a list never used does.
    Record* again = New(type);
    EXPECT_EQ(RecFirstOfType(type), again);
    EXPECT_EQ(LinkAt(again, info.list_next), head);
    if (info.list == ListForm::Double) {
        EXPECT_EQ(RecPrevOfType(type, again), head);
        EXPECT_EQ(RecPrevOfType(type, head), again);
    }
    EXPECT_EQ(Verify(), "");
}

// Records come and go in random order, past several renumberings of the serials; the walker
// checks the links, the serials and every record's place after each batch.
TEST_P(TypeListTest, PlacesFollowAnyOrderOfAddingAndRemoving) {
    const int type = GetParam();
    std::mt19937 random(7);
    std::vector<Record*> live;
    for (int batch = 0; batch < 24; ++batch) {
        // The list grows to a few hundred records, then shrinks to a few and churns there.
        const std::size_t target = batch < 8 ? 600 : 20;
        for (int step = 0; step < 250; ++step) {
            const bool add = live.empty() || (random() % 4 == 0) == (live.size() >= target);
            if (add) {
                live.push_back(New(type));
                continue;
            }
            const std::size_t k = random() % live.size();
            RecUnlinkAndFree(type, live[k]);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
        }
        ASSERT_EQ(Verify(), "") << "batch " << batch;
        for (std::size_t i = 0; i < live.size(); ++i)
            ASSERT_EQ(TypeOrderIndex(live[i]), static_cast<int>(i + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, TypeListTest, ::testing::Values(T_RESEAU, T_OBJAPP),
                         [](const auto& info) {
                             return info.param == T_RESEAU ? "Single" : "Double";
                         });

} // namespace
} // namespace vesk::testing
