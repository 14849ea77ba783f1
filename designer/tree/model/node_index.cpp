#include "node_index.h"

#include <utility>

namespace vesk::designer::tree {

std::uint32_t NodeIndex::Hash(int number, std::u16string_view text) {
    std::uint32_t h = (2166136261U ^ static_cast<std::uint32_t>(number)) * 16777619U;
    for (char16_t c : text)
        h = (h ^ c) * 16777619U;
    h ^= h >> 15;
    h *= 0x2C1B3C6DU;
    h ^= h >> 12;
    return h;
}

int NodeIndex::Find(int number, std::u16string_view text) const {
    int found = 0;
    ForEachMatch(number, text, [&](int node) {
        if (found == 0) found = node;
    });
    return found;
}

NodeIndex::Probe NodeIndex::Look(int number, std::u16string_view text) const {
    Probe probe;
    if (slots_.empty()) return probe;
    probe.hash = Hash(number, text);
    probe.size = slots_.size();
    std::size_t i = Home(probe.hash);
    for (; slots_[i].node != 0; i = Next(i)) {
        const Slot& s = slots_[i];
        if (probe.found == 0 && s.hash == probe.hash && s.number == number &&
            tree_.Text(s.node) == text)
            probe.found = s.node;
    }
    probe.empty = i;
    return probe;
}

void NodeIndex::InsertAfter(const Probe& probe, int number, int node) {
    // The slot is still the run's end unless the table has grown or filled since.
    if (probe.size == 0 || probe.size != slots_.size() || Full(count_ + 1, slots_.size()) ||
        slots_[probe.empty].node != 0) {
        Insert(number, node, false);
        return;
    }
    slots_[probe.empty] = {probe.hash, number, node};
    ++count_;
}

void NodeIndex::Insert(int number, int node, bool unique) {
    if (Full(count_ + 1, slots_.size())) Grow();
    const std::u16string_view text = tree_.Text(node);
    const std::uint32_t hash = Hash(number, text);
    std::size_t i = Home(hash);
    for (; slots_[i].node != 0; i = Next(i)) {
        const Slot& s = slots_[i];
        if (unique && s.hash == hash && s.number == number && tree_.Text(s.node) == text) return;
    }
    slots_[i] = {hash, number, node};
    ++count_;
}

void NodeIndex::Erase(int number, int node) {
    if (count_ == 0) return;
    std::size_t i = Home(Hash(number, tree_.Text(node)));
    for (; slots_[i].node != node || slots_[i].number != number; i = Next(i))
        if (slots_[i].node == 0) return;
    // The rest of the run moves back over the hole, so no entry is cut off from its home and
    // the entries of one key keep their order.
    for (std::size_t j = Next(i); slots_[j].node != 0; j = Next(j)) {
        const std::size_t home = Home(slots_[j].hash);
        const bool stays = i < j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = {};
    --count_;
}

// Reinsertion starts after an empty slot, so that each run is met from its start and the
// entries of one key keep their order.
void NodeIndex::Grow(std::size_t size) {
    const std::vector<Slot> old = std::exchange(slots_, {});
    if (size == 0) size = old.empty() ? first_ : old.size() * 2;
    slots_.assign(size, Slot{});
    if (count_ == 0) return;
    std::size_t start = 0;
    while (old[start].node != 0)
        ++start;
    for (std::size_t k = 1; k <= old.size(); ++k) {
        const Slot& s = old[(start + k) & (old.size() - 1)];
        if (s.node == 0) continue;
        std::size_t i = Home(s.hash);
        while (slots_[i].node != 0)
            i = Next(i);
        slots_[i] = s;
    }
}

} // namespace vesk::designer::tree
