// Coinciding nodes and links: candidates indexed by position (nodes) or by end nodes (links),
// so that finding the overlaps of every element of a net stays linear in its size.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// The candidate common records a handle stands for: a node or link gives its own, a group its
// members (predefined: every element of its kind), only those of the current net when asked.
std::vector<Record*> OverlapCandidates(Record* handle, int type, bool currentNetOnly);

// Candidate nodes by the square cell of their position; the cell side is the tolerance.
class NodePositionIndex {
  public:
    NodePositionIndex(const std::vector<Record*>& candidates, double tolerance);
    // The candidate nodes other than the node within the tolerance of its position (max of the
    // coordinate differences), latest candidate first.
    std::vector<Record*> Find(Record* node) const;
    // Files a candidate again after its common record moved.
    void Moved(Record* common, double oldX, double oldY);

  private:
    struct Entry {
        Record* common;
        std::size_t rank;
    };
    std::int64_t Cell(double v) const;
    static std::uint64_t Key(std::int64_t cx, std::int64_t cy);
    double tolerance_;
    double side_;
    std::unordered_map<std::uint64_t, std::vector<Entry>> cells_;
    std::unordered_map<const Record*, std::size_t> rank_;
};

// Candidate links by their pair of end nodes, in either direction.
class LinkEndsIndex {
  public:
    explicit LinkEndsIndex(const std::vector<Record*>& candidates);
    // The candidate links other than the link that join the same end nodes (2072: in the same
    // direction; 2073: in either) through as many points, each within the tolerance of the
    // link's point of the same rank (a link running the other way compared from its far
    // end), latest candidate first.
    std::vector<Record*> Find(Record* link, int mode, double tolerance) const;

  private:
    struct Entry {
        Record* link;
        std::size_t rank;
    };
    static std::uint64_t Key(Record* a, Record* b);
    std::unordered_map<std::uint64_t, std::vector<Entry>> buckets_;
};

// The nodes overlapping the node among the candidates, and the links overlapping the link, as
// result lists of specific records (latest candidate first); null when none.
ResultCell* FindOverlappingNodes(Record* node, Record* candidates, double tolerance);
ResultCell* FindOverlappingLinks(Record* link, Record* candidates, int mode, double tolerance);

} // namespace vesk
