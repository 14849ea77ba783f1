#include "store/rank_set.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace vesk {

void RankSet::Reserve(std::uint32_t keys) {
    const std::size_t words = (std::size_t{keys} + 63) / 64;
    if (words <= bits_.size()) return;
    bits_.resize(std::bit_ceil(words), 0);
    RebuildCounts();
}

void RankSet::Clear() {
    std::fill(bits_.begin(), bits_.end(), 0);
    std::fill(counts_.begin(), counts_.end(), 0);
    settled_ = 0;
    size_ = 0;
}

bool RankSet::Contains(std::uint32_t key) const {
    return key < Capacity() && ((bits_[key / 64] >> (key % 64)) & 1U) != 0;
}

void RankSet::Insert(std::uint32_t key) {
    assert(key < Capacity() && !Contains(key));
    const std::size_t word = key / 64;
    while (settled_ < word)
        Settle();
    bits_[word] |= std::uint64_t{1} << (key % 64);
    Add(word, 1);
    ++size_;
}

void RankSet::Erase(std::uint32_t key) {
    assert(Contains(key));
    bits_[key / 64] &= ~(std::uint64_t{1} << (key % 64));
    Add(key / 64, -1);
    --size_;
}

std::uint32_t RankSet::Rank(std::uint32_t key) const {
    if (bits_.empty()) return 0;
    if (key >= Capacity()) return size_;
    const std::size_t word = key / 64;
    // Members of the whole words before the key's word, then of its word up to the key.
    // Of the words past the settled ones, only the first may have members.
    std::uint32_t rank = 0;
    for (std::size_t i = std::min(word, settled_); i > 0; i &= i - 1)
        rank += counts_[i];
    if (word > settled_) rank += static_cast<std::uint32_t>(std::popcount(bits_[settled_]));
    const std::uint64_t upto =
        key % 64 == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (key % 64 + 1)) - 1;
    return rank + static_cast<std::uint32_t>(std::popcount(bits_[word] & upto));
}

std::size_t RankSet::Bytes() const {
    return bits_.capacity() * sizeof(std::uint64_t) + counts_.capacity() * sizeof(std::uint32_t);
}

// A word not yet settled is counted when it settles. A settled node has handed its sum to its
// parent already, so the change goes up too; the first node above the settled ones takes it
// and hands it on when it settles.
void RankSet::Add(std::size_t word, std::int32_t delta) {
    if (word >= settled_) return;
    for (std::size_t i = word + 1; i < counts_.size(); i += i & (0 - i)) {
        counts_[i] = static_cast<std::uint32_t>(static_cast<std::int32_t>(counts_[i]) + delta);
        if (i > settled_) break;
    }
}

// The next word joins the tree as in the linear construction: its count goes to its own node,
// which then passes its sum to its parent.
void RankSet::Settle() {
    const std::size_t i = ++settled_;
    counts_[i] += static_cast<std::uint32_t>(std::popcount(bits_[i - 1]));
    const std::size_t parent = i + (i & (0 - i));
    if (parent < counts_.size()) counts_[parent] += counts_[i];
}

// Linear: every word below the highest one with members settles.
void RankSet::RebuildCounts() {
    counts_.assign(bits_.size() + 1, 0);
    settled_ = 0;
    std::size_t top = bits_.size();
    while (top > 0 && bits_[top - 1] == 0)
        --top;
    while (settled_ + 1 < top)
        Settle();
}

} // namespace vesk
