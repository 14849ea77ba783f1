// A set of small unsigned keys that answers "how many members are at most k" in logarithmic
// time: one bit per key, and a Fenwick tree of member counts per 64-key word. About a quarter
// of a byte per key of capacity.
//
// Keys mostly come in growing order. The tree counts the words below the highest one in use
// (the settled words); a word joins them when the keys move past it, in constant time, so that
// adding a key above all others never walks the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk {

class RankSet {
  public:
    // Keys below this fit; Reserve grows it.
    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(bits_.size() * 64); }
    std::uint32_t Size() const { return size_; }
    // Room for keys below `keys`, members kept.
    void Reserve(std::uint32_t keys);
    // Empties the set, keeping its capacity.
    void Clear();

    bool Contains(std::uint32_t key) const;
    void Insert(std::uint32_t key);
    void Erase(std::uint32_t key);
    // Members at most key.
    std::uint32_t Rank(std::uint32_t key) const;

    std::size_t Bytes() const;

  private:
    void Add(std::size_t word, std::int32_t delta);
    void Settle();
    void RebuildCounts();

    std::vector<std::uint64_t> bits_;
    // Fenwick tree over words, 1-based. Nodes of settled words hold their exact sums; a node
    // above them holds what its settled children handed it so far.
    std::vector<std::uint32_t> counts_;
    std::size_t settled_ = 0; // words below this are in the tree; none above it has members
    std::uint32_t size_ = 0;
};

} // namespace vesk
