// The record range: link fields are 32-bit words naming records in it.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "store/constructors.h"
#include "store/destructors.h"
#include "store/growing_range.h"
#include "store/record_arena.h"
#include "store_support.h"

namespace vesk::testing {
namespace {

using ArenaTest = StoreTest;

TEST_F(ArenaTest, TakenMemoryIsZeroAlignedAndInside) {
    for (std::size_t alignment : {std::size_t{8}, std::size_t{64}, std::size_t{64} << 10}) {
        std::byte* p = arena::Take(100, alignment);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0U) << alignment;
        EXPECT_TRUE(arena::Contains(p) && arena::Contains(p + 99));
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(p[i], std::byte{0});
    }
    EXPECT_FALSE(arena::Contains(&arena::g_base)) << "static memory is not in the range";
    EXPECT_GE(arena::ReservedBytes(), arena::CommittedBytes());
}

TEST_F(ArenaTest, LinkFieldsNameRecordsAndNothing) {
    Record* net = RecCreateRESEAU();
    Record* a = RecCreateOBJAPP(net);
    Record* b = RecCreateOBJAPP(net);
    const RelationInfo& rel = g_relations[R_RESEAU_OBJAPP];
    // A link word is 4 bytes: the two fields of one record that follow each other are 4 apart.
    EXPECT_EQ(rel.prev - rel.next, 4);
    EXPECT_EQ(LinkAt(static_cast<const Record*>(a), rel.owner), net);
    EXPECT_EQ(EncodeLink(nullptr), 0U);
    EXPECT_EQ(DecodeLink(EncodeLink(b)), b);

    // Copying one field to another copies the reference, not the proxy.
    LinkAt(a, rel.owner) = LinkAt(b, rel.owner);
    EXPECT_EQ(static_cast<Record*>(LinkAt(a, rel.owner)), net);
    Record* was = LinkAt(b, rel.next);
    LinkAt(b, rel.next) = nullptr;
    EXPECT_NE(was, nullptr) << "a pointer read out of a field does not follow it";
    LinkAt(b, rel.next) = was;
    RecDeleteRESEAU(net);
    EXPECT_EQ(Verify(), "");
}

// Past a few MiB, fresh memory is faulted in ahead of use by another thread: it must still read
// as zero and take writes, in this process and in a child forked while it ran.
TEST_F(ArenaTest, MemoryFaultedInAheadStaysZeroAndWritable) {
    constexpr std::size_t kStep = std::size_t{64} << 10;
    std::byte* last = nullptr;
    for (int i = 0; i < 160; ++i) { // 10 MiB past wherever earlier tests left the range
        last = arena::Take(kStep, kStep);
        ASSERT_EQ(last[0], std::byte{0});
        ASSERT_EQ(last[kStep - 1], std::byte{0});
        last[kStep / 2] = std::byte{7};
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!arena::IsFaultedIn(last + 2 * kStep) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(arena::IsFaultedIn(last + 2 * kStep)) << "nothing faulted in ahead";
    EXPECT_EQ(last[kStep / 2], std::byte{7});

    const pid_t child = fork();
    if (child == 0) {
        bool ok = true;
        for (int i = 0; i < 160 && ok; ++i) {
            std::byte* p = arena::Take(kStep, kStep);
            ok = p[0] == std::byte{0} && p[kStep - 1] == std::byte{0};
            p[kStep - 1] = std::byte{1};
        }
        _exit(ok ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The range an index table doubles in: committed from its start, zero where new, and never
// past what was reserved (the table then moves to a larger range).
TEST(GrowingRangeTest, CommitsFromItsStartWithinWhatItReserved) {
    GrowingRange range;
    ASSERT_TRUE(range.Reserve(8192, 1 << 20));
    EXPECT_EQ(range.Reserved(), std::size_t{1} << 20);
    ASSERT_TRUE(range.Commit(100));
    std::byte* base = range.Base();
    base[99] = std::byte{5};
    // A larger commit keeps what the first held and adds zeroed pages after it.
    ASSERT_TRUE(range.Commit(64 << 10));
    EXPECT_EQ(range.Base(), base);
    EXPECT_EQ(base[99], std::byte{5});
    for (std::size_t i = 4096; i < (64 << 10); i += 512)
        ASSERT_EQ(base[i], std::byte{0}) << i;
    base[(64 << 10) - 1] = std::byte{1};
    EXPECT_TRUE(range.Commit(10)) << "a smaller commit is no change";
    EXPECT_FALSE(range.Commit((1 << 20) + 1));
    EXPECT_TRUE(range.Commit(1 << 20));
    range.Release();
    EXPECT_EQ(range.Base(), nullptr);
    EXPECT_FALSE(range.Commit(1));
    // Less than asked for when the most cannot be had; never less than the least.
    ASSERT_TRUE(range.Reserve(3 << 20, std::size_t{1} << 62));
    EXPECT_GE(range.Reserved(), std::size_t{3} << 20);
    EXPECT_LT(range.Reserved(), std::size_t{1} << 62);
    range.Release();
}

} // namespace
} // namespace vesk::testing
