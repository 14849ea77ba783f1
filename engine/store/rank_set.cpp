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
    size_ = 0;
}

bool RankSet::Contains(std::uint32_t key) const {
    return key < Capacity() && ((bits_[key / 64] >> (key % 64)) & 1U) != 0;
}

void RankSet::Insert(std::uint32_t key) {
    assert(key < Capacity() && !Contains(key));
    bits_[key / 64] |= std::uint64_t{1} << (key % 64);
    Add(key / 64, 1);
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
    std::uint32_t rank = 0;
    for (std::size_t i = word; i > 0; i &= i - 1)
        rank += counts_[i];
    const std::uint64_t upto =
        key % 64 == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (key % 64 + 1)) - 1;
    return rank + static_cast<std::uint32_t>(std::popcount(bits_[word] & upto));
}

std::size_t RankSet::Bytes() const {
    return bits_.capacity() * sizeof(std::uint64_t) + counts_.capacity() * sizeof(std::uint32_t);
}

void RankSet::Add(std::size_t word, std::int32_t delta) {
    for (std::size_t i = word + 1; i < counts_.size(); i += i & (0 - i))
        counts_[i] = static_cast<std::uint32_t>(static_cast<std::int32_t>(counts_[i]) + delta);
}

// Linear: each word's count goes to its own node, then each node passes its sum to its parent.
void RankSet::RebuildCounts() {
    counts_.assign(bits_.size() + 1, 0);
    for (std::size_t i = 1; i < counts_.size(); ++i) {
        counts_[i] += static_cast<std::uint32_t>(std::popcount(bits_[i - 1]));
        const std::size_t parent = i + (i & (0 - i));
        if (parent < counts_.size()) counts_[parent] += counts_[i];
    }
}

} // namespace vesk
