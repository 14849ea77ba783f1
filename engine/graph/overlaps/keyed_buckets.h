// Entries grouped by a 64-bit key in one array, found through an open-addressed table: built
// in two linear passes, with no allocation per key.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace vesk {

// Call Build, then Get: each key's entries lie side by side in input order. A new Build replaces
// the contents and invalidates spans handed out earlier.
template <class Entry> class KeyedBuckets {
  public:
    void Build(const std::vector<std::pair<std::uint64_t, Entry>>& items) {
        // A power of two lets the mask replace a modulo, and at least half the slots stay free, so
        // probing ends. With 20 items the size goes 16, 32, 64.
        std::size_t size = 16;
        while (size < 2 * items.size())
            size *= 2;
        mask_ = size - 1;
        slots_.assign(size, Slot{});
        for (const auto& item : items)
            ++slots_[Place(item.first)].count;
        // Counts become start offsets: counts of 2 and 3 give starts 0 and 2. Each count is then
        // reset to serve as the write position of the second pass.
        std::uint32_t offset = 0;
        for (Slot& s : slots_) {
            if (s.begin == kUnused) continue;
            s.begin = offset;
            offset += s.count;
            s.count = 0;
        }
        entries_.resize(items.size());
        for (const auto& item : items) {
            Slot& s = slots_[Place(item.first)];
            entries_[s.begin + s.count++] = item.second;
        }
    }

    // An unknown key ends at an unused slot and gives an empty span, as does a table not yet
    // built.
    std::span<const Entry> Get(std::uint64_t key) const {
        if (slots_.empty()) return {};
        for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.begin == kUnused) return {};
            if (s.key == key) return {entries_.data() + s.begin, s.count};
        }
    }

  private:
    // Marks a free slot through begin, so that key 0 remains usable.
    static constexpr std::uint32_t kUnused = 0xFFFFFFFF;
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t begin = kUnused;
        std::uint32_t count = 0;
    };
    // The shifts bring high bits down, because the mask keeps only the low ones.
    static std::size_t Hash(std::uint64_t key) {
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }
    // The slot of the key, taken for it when new.
    std::size_t Place(std::uint64_t key) {
        for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.begin == kUnused) {
                // Any value but kUnused takes the slot; Build sets the real offset later.
                s.begin = 0;
                s.key = key;
                return i;
            }
            if (s.key == key) return i;
        }
    }
    std::size_t mask_ = 0;
    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
};

} // namespace vesk
