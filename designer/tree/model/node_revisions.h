// The revision each type's node was last read at, by node. Only type nodes have one, a tenth
// of a tree or less, so the table holds those alone, in node order: nodes are numbered in the
// order they are made, so a new node's entry goes at the end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace vesk::designer::tree {

class NodeRevisions {
  public:
    // 0 for a node read at none.
    std::int64_t Get(int node) const {
        if (entries_.empty() || node > entries_.back().first) return 0;
        const auto at = Find(node);
        return at != entries_.end() && at->first == node ? at->second : 0;
    }
    void Set(int node, std::int64_t revision) {
        if (entries_.empty() || node > entries_.back().first) {
            if (revision != 0) entries_.emplace_back(node, revision);
            return;
        }
        const auto at = Find(node);
        if (at != entries_.end() && at->first == node)
            entries_[static_cast<std::size_t>(at - entries_.begin())].second = revision;
        else if (revision != 0)
            entries_.insert(at, {node, revision});
    }

  private:
    using Entry = std::pair<int, std::int64_t>;
    std::vector<Entry>::const_iterator Find(int node) const {
        return std::lower_bound(entries_.begin(), entries_.end(), node,
                                [](const Entry& e, int n) { return e.first < n; });
    }
    std::vector<Entry> entries_;
};

} // namespace vesk::designer::tree
