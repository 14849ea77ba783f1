// The save's record lists: in order, whole, past the blocks taken from the heap into those cut
// from huge pages, several lists sharing one pool.
#include "net_support.h"

#include <vector>

#include "files/net/record_run.h"

namespace {

using namespace vesk;
using namespace vesk::testing;

class RecordRunTest : public NetFileTest {};

TEST_F(RecordRunTest, ListsSharingAPoolKeepTheirRecordsInOrder) {
    std::vector<Record*> nodes;
    for (int i = 0; i < 5; ++i)
        nodes.push_back(Common(FCreateNode(i * 1.0, 0.0, 0)));
    RunBlockPool pool;
    RecordRun first(pool), second(pool);
    // Enough for both lists to go past the heap blocks and through more than one huge page.
    constexpr std::size_t kCount = 3 * 1024 * 1024 / 4 + 12345;
    for (std::size_t i = 0; i < kCount; ++i) {
        first.push_back(nodes[i % 5]);
        if (i % 3 == 0) second.push_back(nodes[(i / 3) % 5]);
    }
    ASSERT_EQ(first.size(), kCount);
    ASSERT_EQ(second.size(), (kCount + 2) / 3);
    std::size_t i = 0, wrong = 0;
    for (Record* r : first)
        wrong += r != nodes[i++ % 5];
    EXPECT_EQ(i, kCount);
    for (std::size_t k = 0; k < second.size(); ++k)
        wrong += second[k] != nodes[k % 5];
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(RecordRun(pool).empty());
}

} // namespace
