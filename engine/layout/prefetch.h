// The records of a large net are cold by the time a layout reads them, and each step of a
// layout's walk follows them one after the other. These fetch them some steps ahead, in
// levels: an item's own record first (level 0), a few steps later what its fields point to
// (level 1), then theirs (level 2), each level reading only records the level before fetched.
// Fetching never changes anything, and a record fetched in vain costs nothing but the fetch.
#pragma once

#include <cstddef>

#include "store/record.h"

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

// For reading a listed link's ends: the link, its end nodes, their common records.
void PrefetchLinkEnds(const void* link, int level);

// For reading a listed link's path as well (four levels): then the link's common record and
// its end nodes' graphics. Level 0 fetches the listed item; the later levels read `link`, the
// item once the caller has found it to be a link (null otherwise), so that the registry is
// asked once per item rather than at every level.
inline constexpr int kPathLevels = 4;
void PrefetchLinkPath(const void* item, const Record* link, int level);

// For walking a node's outgoing links: the node, its first outgoing link, that link's common
// record and the next link.
void PrefetchOutgoing(const Record* node, int level);

// For moving a node: the node, its common record and first links, its graphic and the links'
// common records and next links.
void PrefetchForMove(const Record* node, int level);

} // namespace vesk::layout
