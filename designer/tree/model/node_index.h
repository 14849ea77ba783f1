// Nodes of the tree by a number and their text, in one open-addressed table: the children of
// each parent (the number is the parent), or the nodes of a kind (the number stands for the
// tag). A refresh looks every node it wants up, so a look-up reads a slot or two and an
// insertion allocates nothing but the table's growth. The texts are the tree's own: a slot
// holds the number, the node and a hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/forms/tree.h"

namespace vesk::designer::tree {

class NodeIndex {
  public:
    // The table starts with room for three quarters of its first size of entries (a power of
    // two).
    NodeIndex(const forms::Tree& tree, std::size_t firstSize) : tree_(tree), first_(firstSize) {}

    // The node first indexed under the number and text; 0 when there is none.
    int Find(int number, std::u16string_view text) const;
    // A look-up that a new node of that key may then be indexed at without another search.
    struct Probe {
        int found = 0;
        std::uint32_t hash = 0;
        std::size_t empty = 0; // the empty slot the search ended at
        std::size_t size = 0;  // the table's size then
    };
    Probe Look(int number, std::u16string_view text) const;
    // Indexes a node made since the look-up found none of its key.
    void InsertAfter(const Probe& probe, int number, int node);
    // Calls fn(node) on every node indexed under the number and text.
    template <typename Fn> void ForEachMatch(int number, std::u16string_view text, Fn fn) const {
        if (count_ == 0) return;
        const std::uint32_t hash = Hash(number, text);
        for (std::size_t i = Home(hash); slots_[i].node != 0; i = Next(i)) {
            const Slot& s = slots_[i];
            if (s.hash == hash && s.number == number && tree_.Text(s.node) == text) fn(s.node);
        }
    }
    // Indexes the node under the number and its text as it stands now; with unique, only when
    // no node has that key yet.
    void Insert(int number, int node, bool unique);
    // Takes the node out, found by the number and its text as it stands now.
    void Erase(int number, int node);
    // Makes room for that many entries more, so that a long list fills the table without
    // growing it step by step.
    void Reserve(std::size_t more) {
        std::size_t size = slots_.empty() ? first_ : slots_.size();
        while (Full(count_ + more, size))
            size *= 2;
        if (size != slots_.size()) Grow(size);
    }
    void Clear() {
        slots_.clear();
        count_ = 0;
    }

    // Calls fn(number, node) on every entry; fn must not change the index.
    template <typename Fn> void ForEach(Fn fn) const {
        for (const Slot& s : slots_)
            if (s.node != 0) fn(s.number, s.node);
    }

  private:
    struct Slot {
        std::uint32_t hash = 0;
        int number = 0;
        int node = 0; // 0: empty
    };
    static std::uint32_t Hash(int number, std::u16string_view text);
    // Filled up to three quarters: the runs stay short, and a large tree's tables take fewer
    // fresh pages of memory.
    static bool Full(std::size_t count, std::size_t size) { return count * 4 > size * 3; }
    std::size_t Home(std::uint32_t hash) const { return hash & (slots_.size() - 1); }
    std::size_t Next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }
    // Rehashes into a table of that size (a power of two); the next size up by default.
    void Grow(std::size_t size = 0);

    const forms::Tree& tree_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    std::size_t first_;
};

} // namespace vesk::designer::tree
