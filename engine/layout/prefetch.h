// The records of a large net are cold by the time a layout reads them, and each step of a
// layout's walk follows them one after the other. These fetch them some steps ahead, in
// levels: an item's own record first (level 0), a few steps later what its fields point to
// (level 1), then theirs (level 2), each level reading only records the level before fetched.
// Fetching never changes anything, and a record fetched in vain costs nothing but the fetch.
#pragma once

#include <array>
#include <cstddef>

#include "store/record.h"
#include "store/registry.h"

namespace vesk::layout {

inline constexpr int kFetchLevels = 3;
inline constexpr std::size_t kFetchGap = 2; // steps between two levels of one item

// At step k of `size`, calls fetch(item, level) for the items whose level is due.
template <int Levels = kFetchLevels, class Fetch>
void FetchAhead(std::size_t k, std::size_t size, Fetch&& fetch) {
    for (int level = 0; level < Levels; ++level) {
        const std::size_t item = k + static_cast<std::size_t>(Levels - level) * kFetchGap;
        if (item < size) fetch(item, level);
    }
}

// Listed items fetched ahead as links: each is asked once whether it is a link, at level 1
// (the first level that reads it), and read as such at the later levels, which come within
// the ring's span.
class FetchedLinks {
  public:
    // The item as a link record at this level, or null for anything else.
    const Record* At(const void* item, std::size_t i, int level) {
        const Record*& link = ring_[i % ring_.size()];
        if (level == 1)
            link = IsRecordOfType(T_ARC, item) ? static_cast<const Record*>(item) : nullptr;
        return level == 0 ? nullptr : link;
    }

    static constexpr std::size_t kRing = 8;

  private:
    std::array<const Record*, kRing> ring_{};
};

// For reading a listed link's ends: the link, its end nodes, their common records. Level 0
// fetches the listed item; the later levels read `link`, the item as FetchedLinks gives it.
void PrefetchLinkEnds(const void* item, const Record* link, int level);

// For reading a listed link's path as well (four levels): then the link's common record and
// its end nodes' graphics; the arguments as for PrefetchLinkEnds.
inline constexpr int kPathLevels = 4;
void PrefetchLinkPath(const void* item, const Record* link, int level);
// Levels 1 to the last of one item come within the ring.
static_assert((kPathLevels - 2) * kFetchGap < FetchedLinks::kRing);

// For walking a node's outgoing links: the node, its first outgoing link, that link's common
// record and the next link.
void PrefetchOutgoing(const Record* node, int level);

// For moving a node: the node, its common record and first links, its graphic and the links'
// common records and next links.
void PrefetchForMove(const Record* node, int level);

} // namespace vesk::layout
