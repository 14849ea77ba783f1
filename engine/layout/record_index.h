// Record to dense index for the layouts' walks: one flat open-addressed table, sized once for
// the records a layout expects, so that building it costs no allocation per record.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "store/record.h"

namespace vesk::layout {

class RecordIndex {
  public:
    // Room for n records before the table grows.
    void Reserve(std::size_t n) {
        if (n * 2 > slots_.size()) Rehash(std::bit_ceil(std::max<std::size_t>(n * 2, 16)));
    }

    // The record's index, given `value` when it is new; true in second when it was added.
    std::pair<int, bool> TryEmplace(const Record* r, int value) {
        if ((size_ + 1) * 2 > slots_.size()) Rehash(std::max<std::size_t>(slots_.size() * 2, 16));
        Slot& s = slots_[SlotOf(r)];
        if (s.key == r) return {s.value, false};
        s = {r, value};
        ++size_;
        return {value, true};
    }

    // The record's index, or -1.
    int Find(const Record* r) const {
        if (slots_.empty() || r == nullptr) return -1;
        const Slot& s = slots_[SlotOf(r)];
        return s.key == r ? s.value : -1;
    }
    bool Contains(const Record* r) const { return Find(r) != -1; }
    std::size_t Size() const { return size_; }

  private:
    struct Slot {
        const Record* key = nullptr;
        int value = -1;
    };

    // The record's slot, or the empty one where it would go (linear probing).
    std::size_t SlotOf(const Record* r) const {
        // Records are 8-byte aligned: Fibonacci hashing of the rest spreads neighbours apart.
        const auto bits = reinterpret_cast<std::uintptr_t>(r) >> 3;
        std::size_t i = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
        for (;; i = (i + 1) & (slots_.size() - 1))
            if (slots_[i].key == r || slots_[i].key == nullptr) return i;
    }

    void Rehash(std::size_t capacity) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(capacity, Slot{});
        shift_ = 64 - std::countr_zero(capacity);
        for (const Slot& s : old)
            if (s.key != nullptr) slots_[SlotOf(s.key)] = s;
    }

    std::vector<Slot> slots_;
    int shift_ = 64;
    std::size_t size_ = 0;
};

} // namespace vesk::layout
