#include "commands/layout/tree_layout.h"

#include <cmath>

namespace vesk::objectmodel::commands {
namespace {

// One pass of slot placement for a side, without recursion: each frame is a
// node whose children are being placed.
class SlotPass {
  public:
    SlotPass(void* space, int direction, int side, int levelCount)
        : space_(space), direction_(direction), side_(side),
          levels_(static_cast<std::size_t>(levelCount) + 2, side == kSideLeft ? 1 : -1) {}

    void Place(void* root) {
        Enter(root, 0, 1);
        while (!stack_.empty()) {
            Frame& f = stack_.back();
            if (f.stage == Stage::AwaitFirst) {
                // The node takes its first child's slot once that subtree is placed.
                const int slot = IntItem(f.firstChild, kIndex).value_or(f.slot);
                SetIntItem(f.node, kIndex, slot);
                for (int k = f.rank; k <= Rank(f.firstChild); ++k)
                    levels_[static_cast<std::size_t>(k)] = slot;
                f.stage = Stage::Further;
                continue;
            }
            if (f.next >= f.children.size()) {
                stack_.pop_back();
                continue;
            }
            void* child = f.children[f.next++];
            const int rc = Rank(child);
            if (f.stage == Stage::First) {
                // The first child must lie deeper; shallower ones are dropped.
                if (rc <= f.rank) continue;
                for (int k = f.rank; k <= rc; ++k)
                    Adjust(f.slot, k);
                f.stage = Stage::AwaitFirst;
                f.firstChild = child;
            } else {
                for (int k = f.rank + 1; k <= rc; ++k)
                    Adjust(f.slot, k);
            }
            Enter(child, f.slot, rc); // may grow the stack: f is not used after it
        }
    }

  private:
    enum class Stage { First, AwaitFirst, Further };
    struct Frame {
        void* node;
        int slot;
        int rank;
        Objects children;
        std::size_t next = 0;
        Stage stage = Stage::First;
        void* firstChild = nullptr;
    };

    static int Rank(void* node) { return IntItem(node, kRank).value_or(0); }

    void Adjust(int& s, int k) {
        const int used = levels_[static_cast<std::size_t>(k)];
        if (side_ == kSideRight && s <= used) s = used + 1;
        if (side_ == kSideLeft && s >= used) s = used - 1;
    }

    // A leaf is placed at once; a node with deeper children gets a frame; a
    // node placed before is left.
    void Enter(void* node, int slot, int rank) {
        if (HasItem(node, kMark)) return;
        SetIntItem(node, kMark, 1);
        Objects children = DistinctChildren(node, OrderChildLinks(space_, node, direction_, side_));
        bool deeper = false;
        for (void* c : children)
            deeper = deeper || Rank(c) > rank;
        if (!deeper) {
            levels_[static_cast<std::size_t>(rank)] = slot;
            SetIntItem(node, kIndex, slot);
            return;
        }
        stack_.push_back({node, slot, rank, std::move(children)});
    }

    void* space_;
    int direction_;
    int side_;
    std::vector<int> levels_;
    std::vector<Frame> stack_;
};

Point SlotPosition(Point origin, int rank, int slot, const TreeLayoutOptions& o) {
    const double level = rank - 1;
    switch (o.direction) {
    case kTopBottom:
        return {origin.x + slot * o.xSpacing, origin.y - level * o.ySpacing};
    case kBottomTop:
        return {origin.x - slot * o.xSpacing, origin.y + level * o.ySpacing};
    case kLeftRight:
        return {origin.x + level * o.xSpacing, origin.y - slot * o.ySpacing};
    default:
        return {origin.x - level * o.xSpacing, origin.y + slot * o.ySpacing};
    }
}

void AddBends(void* space, const Objects& links, int direction, double ratio) {
    const double f = std::fabs(ratio);
    for (void* link : links) {
        const auto [origin, extremity] = LinkEnds(link);
        if (origin == nullptr || extremity == nullptr || origin == extremity) continue;
        const auto ro = IntItem(origin, kRank);
        const auto re = IntItem(extremity, kRank);
        if (!ro || !re || std::abs(*ro - *re) > 1) continue;
        FEventParameter po{}, pe{};
        FGetObjectAttribute(link, FOriginPortNumber, &po);
        FGetObjectAttribute(link, FExtremityPortNumber, &pe);
        double p[2] = {0, 0}, q[2] = {0, 0};
        FGetPortXY(space, origin, po.kind == 1 ? po.integer : 0, kLinkPort, p);
        FGetPortXY(space, extremity, pe.kind == 1 ? pe.integer : 0, kLinkPort, q);
        if (direction == kTopBottom || direction == kBottomTop) {
            if (p[0] == q[0]) continue;
            const double yb = p[1] + f * (q[1] - p[1]);
            if (ratio < 0) FAddLinkPoint(link, 0, FLinkPoint, p[0], yb, 0);
            FAddLinkPoint(link, 0, FLinkPoint, q[0], yb, 0);
        } else {
            if (p[1] == q[1]) continue;
            const double xb = p[0] + f * (q[0] - p[0]);
            if (ratio < 0) FAddLinkPoint(link, 0, FLinkPoint, xb, p[1], 0);
            FAddLinkPoint(link, 0, FLinkPoint, xb, q[1], 0);
        }
    }
}

} // namespace

void LayOutTree(void* root, void* space, const Objects& nodes, const Objects& links,
                const TreeLayoutOptions& options) {
    if (root == nullptr) return;
    DeleteItems(nodes, {kMark});
    DeleteItems(links, {kMark});
    SetIntItems(nodes, kInList, 1);
    SetIntItems(links, kInList, 1);
    const int levels = RankNodesFromRoot(root);
    OrientLinksByRank(links);
    if (options.side == kMainLine) {
        MarkMainLine(root, nodes);
        DeleteItems(nodes, {kMark});
        DeleteItems(links, {kMark});
        SlotPass(space, options.direction, kSideLeft, levels).Place(root);
        DeleteItems(nodes, {kMark});
        DeleteItems(links, {kMark});
        for (void* n : nodes)
            if (HasItem(n, kMain)) DeleteItem(n, kIndex);
        SlotPass(space, options.direction, kSideRight, levels).Place(root);
    } else {
        DeleteItems(nodes, {kMark});
        DeleteItems(links, {kMark});
        SlotPass(space, options.direction, options.side, levels).Place(root);
    }
    const Point origin = NodePosition(root);
    for (void* n : nodes) {
        const auto rank = IntItem(n, kRank);
        const auto slot = IntItem(n, kIndex);
        if (rank && slot) MoveNodeTo(n, SlotPosition(origin, *rank, *slot, options));
    }
    if (options.bendRatio != 0.0) AddBends(space, links, options.direction, options.bendRatio);
    DeleteItems(nodes, {kMain, kMark, kRank, kIndex, kInList});
    DeleteItems(links, {kMark, kAngle, kInList});
    ReverseBack(links);
}

} // namespace vesk::objectmodel::commands
