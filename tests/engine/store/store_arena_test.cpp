// The record range: link fields are 32-bit words naming records in it.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "store/constructors.h"
#include "store/destructors.h"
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

} // namespace
} // namespace vesk::testing
