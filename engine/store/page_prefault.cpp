#include "store/page_prefault.h"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace vesk::prefault {

namespace {

// One system call populates this much: short enough that a commit (which waits for the
// address-space lock the call holds) never waits long.
constexpr std::size_t kChunk = std::size_t{256} << 10;

std::byte* g_base = nullptr;
std::atomic<std::size_t> g_target{0};
std::atomic<std::size_t> g_done{0};
std::atomic<bool> g_started{false};

void Work() {
    for (;;) {
        const std::size_t target = g_target.load(std::memory_order_acquire);
        std::size_t done = g_done.load(std::memory_order_relaxed);
        if (done >= target) {
            g_target.wait(target, std::memory_order_acquire);
            continue;
        }
        const std::size_t end = std::min(target, done + kChunk);
#ifdef MADV_POPULATE_WRITE
        // Best effort: a failure only leaves the pages to fault in on first touch.
        madvise(g_base + done, end - done, MADV_POPULATE_WRITE);
#endif
        g_done.store(end, std::memory_order_release);
    }
}

// A forked child has no helper thread: the next request starts its own.
void AfterFork() {
    g_started.store(false, std::memory_order_relaxed);
}

bool Start(std::byte* base, std::size_t from) {
    static const bool registered = pthread_atfork(nullptr, nullptr, AfterFork) == 0;
    if (!registered) return false;
    g_base = base; // before the thread starts, which reads it
    g_done.store(std::max(g_done.load(std::memory_order_relaxed), from), std::memory_order_relaxed);
    try {
        std::thread(Work).detach();
    } catch (...) {
        return false; // no thread: pages fault in as they are touched
    }
    return true;
}

} // namespace

void Request(std::byte* base, std::size_t from, std::size_t end) {
    if (end <= g_target.load(std::memory_order_relaxed)) return;
    if (!g_started.load(std::memory_order_relaxed)) {
        if (!Start(base, from)) return;
        g_started.store(true, std::memory_order_relaxed);
    }
    g_target.store(end, std::memory_order_release);
    g_target.notify_one();
}

std::size_t Done() {
    return g_done.load(std::memory_order_acquire);
}

} // namespace vesk::prefault
