#include "store/record_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

#include "store/page_prefault.h"

#if defined(__SANITIZE_ADDRESS__)
#define VESK_ARENA_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define VESK_ARENA_LSAN 1
#endif
#endif
#ifdef VESK_ARENA_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace vesk::arena {

namespace {

// Committed in steps of a few MiB. No huge-page hint: where the system hands freed memory back
// to a host (virtual machines), faulting in a fresh huge page was measured 10-20 times slower than
// its 512 small pages, and a growing net pays it at every step. The system's own policy decides.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kCommitStep = 4 * kHugePage;

// Once the records pass a few MiB, the pages ahead of them are faulted in on another thread, a
// quarter of what is used ahead (up to 16 MiB): a small engine keeps to what it touches.
constexpr std::size_t kPrefaultFrom = std::size_t{4} << 20;
constexpr std::size_t kPrefaultStep = std::size_t{1} << 20;
constexpr std::size_t kPrefaultMost = std::size_t{16} << 20;

std::size_t g_reserved = 0;
std::size_t g_committed = 0;
std::size_t g_used = 0;

std::size_t AlignUp(std::size_t n, std::size_t alignment) {
    return (n + alignment - 1) & ~(alignment - 1);
}

} // namespace

void Reserve() {
    if (g_base != nullptr) return;
    // Address space only: nothing is backed until committed. A smaller range is taken when the
    // process may not map that much.
    for (std::size_t size = kMaxBytes; size >= 64 * kHugePage; size /= 2) {
        void* p = mmap(nullptr, size + kHugePage, PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) continue;
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        const std::size_t head = AlignUp(address, kHugePage) - address;
        if (head != 0) munmap(p, head);
        if (kHugePage - head != 0)
            munmap(static_cast<std::byte*>(p) + head + size, kHugePage - head);
        g_base = static_cast<std::byte*>(p) + head;
        g_reserved = size;
        g_used = kUnit; // offset 0 stands for "no record"
#ifdef VESK_ARENA_LSAN
        // Records hold the only pointers to their texts: the leak checker must scan them.
        __lsan_register_root_region(g_base, g_reserved);
#endif
        return;
    }
    throw std::bad_alloc();
}

namespace {

bool Commit(std::size_t end) {
    if (end <= g_committed) return true;
    const std::size_t committed = std::min(AlignUp(end, kCommitStep), g_reserved);
    if (mprotect(g_base + g_committed, committed - g_committed, PROT_READ | PROT_WRITE) != 0)
        return false;
    g_committed = committed;
    return true;
}

void PrefaultAhead(std::size_t used) {
    if (used < kPrefaultFrom) return;
    const std::size_t ahead = std::clamp(used / 4, kPrefaultStep, kPrefaultMost);
    const std::size_t end = std::min(AlignUp(used + ahead, kPrefaultStep), g_reserved);
    // Only committed memory can be faulted in; failing to commit ahead is no error yet.
    if (Commit(end)) prefault::Request(g_base, used, end);
}

} // namespace

std::byte* Take(std::size_t bytes, std::size_t alignment) {
    Reserve();
    const std::size_t start = AlignUp(g_used, alignment);
    const std::size_t end = start + bytes;
    if (end > g_reserved || !Commit(end)) throw std::bad_alloc();
    g_used = end;
    PrefaultAhead(end);
    return g_base + start;
}

bool IsFaultedIn(const std::byte* end) {
    return static_cast<std::size_t>(end - g_base) <= prefault::Done();
}

bool Contains(const void* p) {
    const auto* b = static_cast<const std::byte*>(p);
    return g_base != nullptr && b >= g_base && b < g_base + g_used;
}

std::size_t ReservedBytes() {
    return g_reserved;
}

std::size_t CommittedBytes() {
    return g_committed;
}

} // namespace vesk::arena
