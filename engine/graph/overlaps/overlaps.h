// Coinciding nodes and links: candidates indexed by position (nodes) or by end nodes (links),
// so that finding the overlaps of every element of a net stays linear in its size.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "graph/overlaps/keyed_buckets.h"
#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// The candidate common records a handle stands for: a node or link gives its own, a group its
// members (predefined: every element of its kind), only those of the current net when asked.
std::vector<Record*> OverlapCandidates(Record* handle, int type, bool currentNetOnly);

// An element found among candidates, with its place in the candidate list.
struct FoundCandidate {
    std::size_t rank;
    Record* element;
};

// Candidate nodes by the square cell of their position; a cell is twice the tolerance wide,
// so that a node's neighbourhood meets at most four cells.
class NodePositionIndex {
  public:
    NodePositionIndex(const std::vector<Record*>& candidates, double tolerance);
    // The candidate nodes other than the node within the tolerance of its position (max of the
    // coordinate differences), latest candidate first.
    void Find(Record* node, std::vector<FoundCandidate>& out) const;
    // Files a node found here again at its new position.
    void Moved(const FoundCandidate& found);

  private:
    struct Entry {
        Record* common;
        double x, y;
        std::uint32_t rank;
        std::uint32_t version; // an entry of an older version was left by a move
    };
    std::int64_t Cell(double v) const;
    static std::uint64_t Key(std::int64_t cx, std::int64_t cy);
    double tolerance_;
    double side_;
    KeyedBuckets<Entry> cells_;
    std::unordered_map<std::uint64_t, std::vector<Entry>> moved_;
    std::vector<std::uint32_t> version_;
};

// Candidate links by their pair of end nodes, in either direction.
class LinkEndsIndex {
  public:
    explicit LinkEndsIndex(const std::vector<Record*>& candidates);
    // The candidate links other than the link that join the same end nodes (2072: in the same
    // direction; 2073: in either) through as many points, each within the tolerance of the
    // link's point of the same rank (a link running the other way compared from its far
    // end), latest candidate first.
    void Find(Record* link, int mode, double tolerance, std::vector<FoundCandidate>& out) const;

  private:
    struct Entry {
        Record* link;
        std::uint32_t rank;
    };
    static std::uint64_t Key(Record* a, Record* b);
    KeyedBuckets<Entry> buckets_;
};

// The nodes overlapping the node among the candidates, and the links overlapping the link, as
// result lists of specific records (latest candidate first); null when none.
ResultCell* FindOverlappingNodes(Record* node, Record* candidates, double tolerance);
ResultCell* FindOverlappingLinks(Record* link, Record* candidates, int mode, double tolerance);

} // namespace vesk
