#include "store/record_text.h"

#include <cstdlib>
#include <cstring>

#include "store/asan.h"
#include "store/record_arena.h"
#include "store/record_attribute.h"
#include "store/slab.h"

namespace vesk {
namespace {

// Texts take a multiple of 8 bytes; longer ones than this go to the heap, where the block's
// own overhead matters less.
constexpr std::size_t kStep = 8;
constexpr std::size_t kMaxShortBytes = 256;

// Freed places of each size, reused last in, first out, linked through their first word.
std::byte* g_free[kMaxShortBytes / kStep + 1];
std::byte* g_bump = nullptr;
std::byte* g_bump_end = nullptr;
std::size_t g_chunks = 0;

std::size_t PlaceBytes(std::size_t units) {
    return ((units + 1) * sizeof(char16_t) + kStep - 1) / kStep * kStep;
}

std::byte*& FreeLink(std::byte* place) {
    return *reinterpret_cast<std::byte**>(place);
}

// A free place stays addressable only in its link word.
void PoisonFree([[maybe_unused]] std::byte* place, [[maybe_unused]] std::size_t bytes) {
#ifdef VESK_ASAN
    ASAN_POISON_MEMORY_REGION(place + kStep, bytes - kStep);
#endif
}
void Unpoison([[maybe_unused]] std::byte* place, [[maybe_unused]] std::size_t bytes) {
#ifdef VESK_ASAN
    ASAN_UNPOISON_MEMORY_REGION(place, bytes);
#endif
}

std::byte* TakePlace(std::size_t bytes) {
    std::byte*& head = g_free[bytes / kStep];
    if (std::byte* p = head) {
        Unpoison(p, bytes);
        head = FreeLink(p);
        return p;
    }
    if (static_cast<std::size_t>(g_bump_end - g_bump) < bytes) {
        // What is left of the chunk serves smaller texts later.
        if (const auto rest = static_cast<std::size_t>(g_bump_end - g_bump); rest != 0) {
            FreeLink(g_bump) = g_free[rest / kStep];
            g_free[rest / kStep] = g_bump;
            PoisonFree(g_bump, rest);
        }
        // From the record range, in chunks the size of a slab (never registered as one).
        g_bump = arena::Take(slab::kSlabBytes, slab::kSlabBytes);
        g_bump_end = g_bump + slab::kSlabBytes;
        ++g_chunks;
    }
    std::byte* p = g_bump;
    g_bump += bytes;
    return p;
}

} // namespace

char16_t* TakeRecordText(const char16_t* text) {
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    const std::size_t bytes = PlaceBytes(n);
    if (bytes > kMaxShortBytes) return CopyRecordText(text);
    auto* copy = reinterpret_cast<char16_t*>(TakePlace(bytes));
    std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
    return copy;
}

void FreeRecordText(char16_t* text) {
    if (text == nullptr) return;
    if (!arena::Contains(text)) {
        std::free(text);
        return;
    }
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    const std::size_t bytes = PlaceBytes(n);
    auto* p = reinterpret_cast<std::byte*>(text);
    FreeLink(p) = g_free[bytes / kStep];
    g_free[bytes / kStep] = p;
    PoisonFree(p, bytes);
}

std::size_t RecordTextBytes() {
    return g_chunks * slab::kSlabBytes;
}

} // namespace vesk
