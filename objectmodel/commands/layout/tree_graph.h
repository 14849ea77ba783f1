// The nodes and links of one tree layout as small integers, with what the
// layout reads of them held in flat arrays: each link's ends, each node's
// rank, position and outgoing links are asked of the engine once, not at
// every step of every walk.
#pragma once

#include "commands/layout/engine_items.h"

#include <memory_resource>
#include <span>
#include <unordered_map>

namespace vesk::objectmodel::commands {

class TreeGraph {
  public:
    static constexpr int kNone = -1;

    // Indexes the listed nodes and links and reads the links' ends. The root
    // and the end nodes of listed links take part even when not listed, but
    // walks only enter listed nodes.
    TreeGraph(void* root, const Objects& nodes, const Objects& links);

    int Root() const { return 0; }
    std::size_t NodeTotal() const { return nodes_.size(); }
    std::size_t LinkTotal() const { return links_.size(); }
    void* NodeHandle(int node) const { return nodes_[static_cast<std::size_t>(node)]; }
    void* LinkHandle(int link) const { return links_[static_cast<std::size_t>(link)]; }
    // The index of a listed node or link, in list order with repeats; kNone for none.
    int NodeOfEntry(std::size_t entry) const { return nodeEntries_[entry]; }
    int LinkOfEntry(std::size_t entry) const { return linkEntries_[entry]; }
    int Origin(int link) const { return ends_[static_cast<std::size_t>(link)].origin; }
    int Extremity(int link) const { return ends_[static_cast<std::size_t>(link)].extremity; }
    // The end of the link that is not the node; kNone when the link misses an
    // end, loops, or does not touch the node.
    int OtherEnd(int link, int node) const;

    // Breadth-first ranks from the root (1) over the listed links to listed
    // nodes; 0 for a node not reached. Answers the largest rank.
    int RankFromRoot();
    int Rank(int node) const { return rank_[static_cast<std::size_t>(node)]; }

    // Reverses each listed link that runs from a higher to a lower rank,
    // leaving "REVERSE" on it, then reads the outgoing links of every ranked
    // node in the engine's order.
    void OrientByRank();
    // The node's listed outgoing links as read after orienting.
    std::span<const int> Outgoing(int node) const;

    // The node's position as it was when first asked.
    Point Position(int node);
    // The port number at one end of the link as first asked (moves keep it), or kNoPortRead
    // when the engine gave no number.
    static constexpr int kNoPortRead = -2147483647 - 1;
    int Port(int link, bool origin);

  private:
    struct Ends {
        int origin = kNone;
        int extremity = kNone;
    };
    int NodeIndex(void* node); // adds the node, unlisted, when it is new

    Objects nodes_;
    Objects links_;
    std::vector<char> listed_; // per node
    std::vector<int> nodeEntries_;
    std::vector<int> linkEntries_;
    // The indexes' entries come in blocks: a layout indexes every node and link it is given.
    std::pmr::monotonic_buffer_resource entries_;
    std::pmr::unordered_map<void*, int> nodeIndex_{&entries_};
    std::pmr::unordered_map<void*, int> linkIndex_{&entries_};
    std::vector<Ends> ends_;
    std::vector<int> rank_;
    std::vector<Point> position_;
    std::vector<char> positionKnown_;
    std::vector<int> ports_; // two per link, origin first
    std::vector<char> portsKnown_;
    std::vector<int> outgoingStart_; // per node plus one; outgoing_ holds the links
    std::vector<int> outgoing_;
};

} // namespace vesk::objectmodel::commands
