#include "commands/layout/tree_layout.h"

#include "commands/layout/link_angles.h"
#include "commands/layout/tree_graph.h"

#include <algorithm>
#include <cmath>

namespace vesk::objectmodel::commands {
namespace {

constexpr int kNone = TreeGraph::kNone;

// What the passes keep per node and link, beside the graph.
struct Walk {
    Walk(std::size_t nodes, std::size_t links)
        : mark(nodes, 0), main(nodes, 0), slot(nodes, 0), placed(nodes, 0), linkMark(links, 0),
          angle(links, 0.0), angleKnown(links, 0), seen(nodes, 0) {}
    std::vector<char> mark;
    std::vector<char> main;
    std::vector<int> slot;
    std::vector<char> placed; // slot is set
    std::vector<char> linkMark;
    std::vector<double> angle; // of a link at its origin, the parent
    std::vector<char> angleKnown;
    std::vector<unsigned> seen; // which node last took a node as its child
    unsigned stamp = 0;

    void ClearMarks() {
        std::ranges::fill(mark, 0);
        std::ranges::fill(linkMark, 0);
    }
};

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

// The longest path from the root over deeper children: at each node the
// first child in outgoing order that reaches the deepest rank below the root.
void MarkMainLine(const TreeGraph& g, Walk& w) {
    const std::size_t count = w.mark.size();
    // Depth first, without recursion: a node's depth is the deepest rank below it.
    std::vector<int> depth(count, 0); // 0: not known yet
    struct Frame {
        int node;
        std::size_t next = 0;
        int depth;
    };
    const auto deeperChild = [&g](int node, int link) {
        const int child = g.OtherEnd(link, node);
        return child != kNone && g.Rank(child) > g.Rank(node) ? child : kNone;
    };
    int maxDepth = 0;
    std::vector<Frame> stack;
    if (g.Rank(g.Root()) != 0) stack.push_back({g.Root(), 0, g.Rank(g.Root())});
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto links = g.Outgoing(top.node);
        if (top.next < links.size()) {
            const int child = deeperChild(top.node, links[top.next++]);
            if (child == kNone) continue;
            // A node reached again by another path answers what it found before.
            if (depth[At(child)] != 0) {
                top.depth = std::max(top.depth, depth[At(child)]);
                continue;
            }
            stack.push_back({child, 0, g.Rank(child)});
            continue;
        }
        const int d = top.depth;
        depth[At(top.node)] = d;
        maxDepth = std::max(maxDepth, d);
        stack.pop_back();
        if (!stack.empty()) stack.back().depth = std::max(stack.back().depth, d);
    }
    std::vector<char> onPath(count, 0);
    for (int node = g.Root(); node != kNone && !onPath[At(node)];) {
        onPath[At(node)] = 1;
        w.main[At(node)] = 1;
        int follow = kNone;
        for (const int link : g.Outgoing(node)) {
            const int child = deeperChild(node, link);
            if (child != kNone && depth[At(child)] == maxDepth) {
                follow = child;
                break;
            }
        }
        node = follow;
    }
}

// One pass of slot placement for a side, without recursion: each frame is a
// node whose children are being placed.
class SlotPass {
  public:
    SlotPass(TreeGraph& g, Walk& w, LinkAngles& angles, int side, int levelCount)
        : g_(g), w_(w), angles_(angles), side_(side),
          levels_(static_cast<std::size_t>(levelCount) + 2, side == kSideLeft ? 1 : -1) {}

    void Place() {
        Enter(g_.Root(), 0, 1);
        while (!stack_.empty()) {
            Frame& f = stack_.back();
            if (f.stage == Stage::AwaitFirst) {
                // The node takes its first child's slot once that subtree is placed.
                const int slot = w_.placed[At(f.firstChild)] ? w_.slot[At(f.firstChild)] : f.slot;
                SetSlot(f.node, slot);
                for (int k = f.rank; k <= g_.Rank(f.firstChild); ++k)
                    levels_[At(k)] = slot;
                f.stage = Stage::Further;
                continue;
            }
            if (f.next >= f.end) {
                children_.resize(f.begin);
                stack_.pop_back();
                continue;
            }
            const int child = children_[f.next++];
            const int rc = g_.Rank(child);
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
        int node;
        int slot;
        int rank;
        std::size_t begin; // the node's children in children_
        std::size_t end;
        std::size_t next;
        Stage stage = Stage::First;
        int firstChild = kNone;
    };
    struct Angled {
        int link;
        double angle;
    };

    void SetSlot(int node, int slot) {
        w_.slot[At(node)] = slot;
        w_.placed[At(node)] = 1;
    }

    void Adjust(int& s, int k) {
        const int used = levels_[At(k)];
        if (side_ == kSideRight && s <= used) s = used + 1;
        if (side_ == kSideLeft && s >= used) s = used - 1;
    }

    double Angle(int link, int node) {
        if (!w_.angleKnown[At(link)]) {
            w_.angle[At(link)] = angles_.Of(g_, link, node);
            w_.angleKnown[At(link)] = 1;
        }
        return w_.angle[At(link)];
    }

    // The node's child links sorted by angle for the side, each marked; at a
    // main-line node the side keeps only its half. Equal angles keep the
    // outgoing order.
    void OrderChildLinks(int node) {
        const int rank = g_.Rank(node);
        const bool onMainLine = w_.main[At(node)] != 0;
        collected_.clear();
        int mainLink = kNone; // the last link to a main-line child gives the main-line angle
        for (const int link : g_.Outgoing(node)) {
            if (w_.linkMark[At(link)]) continue;
            const int other = g_.OtherEnd(link, node);
            if (other == kNone || w_.mark[At(other)]) continue;
            const int otherRank = g_.Rank(other);
            if (otherRank == 0 || otherRank < rank) continue;
            collected_.push_back(link);
            if (onMainLine && w_.main[At(other)]) mainLink = link;
        }
        kept_.clear();
        if (collected_.size() == 1) {
            // Alone it is kept on either side whatever its angle: none is measured.
            w_.linkMark[At(collected_.front())] = 1;
            kept_.push_back({collected_.front(), 0.0});
            return;
        }
        const double mainAngle = mainLink != kNone ? Angle(mainLink, node) : 0.0;
        for (const int link : collected_) {
            const double angle = Angle(link, node);
            if (mainAngle != 0.0 && ((side_ == kSideLeft && angle > mainAngle) ||
                                     (side_ == kSideRight && angle < mainAngle)))
                continue;
            w_.linkMark[At(link)] = 1;
            kept_.push_back({link, angle});
        }
        std::stable_sort(kept_.begin(), kept_.end(), [this](const Angled& a, const Angled& b) {
            return side_ == kSideLeft ? a.angle > b.angle : a.angle < b.angle;
        });
    }

    // A leaf is placed at once; a node with deeper children gets a frame; a
    // node placed before is left.
    void Enter(int node, int slot, int rank) {
        if (w_.mark[At(node)]) return;
        w_.mark[At(node)] = 1;
        OrderChildLinks(node);
        // The children the ordered links reach, each once, in order.
        const std::size_t begin = children_.size();
        const unsigned stamp = ++w_.stamp;
        bool deeper = false;
        for (const Angled& a : kept_) {
            const int child = g_.OtherEnd(a.link, node);
            if (child == kNone || w_.seen[At(child)] == stamp) continue;
            w_.seen[At(child)] = stamp;
            children_.push_back(child);
            deeper = deeper || g_.Rank(child) > rank;
        }
        if (!deeper) {
            children_.resize(begin);
            levels_[At(rank)] = slot;
            SetSlot(node, slot);
            return;
        }
        stack_.push_back({node, slot, rank, begin, children_.size(), begin});
    }

    TreeGraph& g_;
    Walk& w_;
    LinkAngles& angles_;
    int side_;
    std::vector<int> levels_;
    std::vector<Frame> stack_;
    std::vector<int> children_;
    std::vector<int> collected_;
    std::vector<Angled> kept_;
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

// Where links attach to the nodes, after the moves: port 0 (the node itself)
// is asked once per node, other ports per link.
class LinkPorts {
  public:
    LinkPorts(void* space, std::size_t nodes) : space_(space), known_(nodes, 0), at_(nodes) {}

    Point Of(const TreeGraph& g, int node, int port) {
        if (port != 0) return Ask(g.NodeHandle(node), port);
        const auto n = static_cast<std::size_t>(node);
        if (!known_[n]) {
            at_[n] = Ask(g.NodeHandle(node), 0);
            known_[n] = 1;
        }
        return at_[n];
    }

  private:
    Point Ask(void* node, int port) const {
        double p[2] = {0, 0};
        FGetPortXY(space_, node, port, kLinkPort, p);
        return {p[0], p[1]};
    }
    void* space_;
    std::vector<char> known_;
    std::vector<Point> at_;
};

int TreePortNumber(TreeGraph& g, int link, bool origin) {
    const int port = g.Port(link, origin);
    return port == TreeGraph::kNoPortRead ? 0 : port;
}

// Bends on the links between consecutive (or equal) levels; a link's bends
// go in with one call, after the points it has.
void AddBends(void* space, TreeGraph& g, std::size_t linkEntries, std::size_t nodes, int direction,
              double ratio) {
    const double f = std::fabs(ratio);
    LinkPorts ports(space, nodes);
    for (std::size_t entry = 0; entry < linkEntries; ++entry) {
        const int l = g.LinkOfEntry(entry);
        const int origin = g.Origin(l);
        const int extremity = g.Extremity(l);
        if (g.OtherEnd(l, origin) == kNone) continue;
        const int ro = g.Rank(origin);
        const int re = g.Rank(extremity);
        if (ro == 0 || re == 0 || std::abs(ro - re) > 1) continue;
        void* link = g.LinkHandle(l);
        const Point p = ports.Of(g, origin, TreePortNumber(g, l, true));
        const Point q = ports.Of(g, extremity, TreePortNumber(g, l, false));
        Point first, second;
        if (direction == kTopBottom || direction == kBottomTop) {
            if (p.x == q.x) continue;
            const double yb = p.y + f * (q.y - p.y);
            first = {p.x, yb};
            second = {q.x, yb};
        } else {
            if (p.y == q.y) continue;
            const double xb = p.x + f * (q.x - p.x);
            first = {xb, p.y};
            second = {xb, q.y};
        }
        const int after = FGetNumberOfLinkPoints(link) + 1;
        if (ratio < 0)
            FAddLinkPoint(link, after, FLinkPoint, first.x, first.y, FLinkPoint, second.x, second.y,
                          0);
        else
            FAddLinkPoint(link, after, FLinkPoint, second.x, second.y, 0);
    }
}

} // namespace

void LayOutTree(void* root, void* space, const Objects& nodes, const Objects& links,
                const TreeLayoutOptions& options) {
    if (root == nullptr) return;
    TreeGraph g(root, nodes, links);
    const int levels = g.RankFromRoot();
    g.OrientByRank();
    Walk w(g.NodeTotal(), g.LinkTotal());
    LinkAngles angles(space, g.NodeTotal(), options.direction);
    if (options.side == kMainLine) {
        MarkMainLine(g, w);
        SlotPass(g, w, angles, kSideLeft, levels).Place();
        w.ClearMarks();
        for (std::size_t n = 0; n < w.main.size(); ++n)
            if (w.main[n]) w.placed[n] = 0;
        SlotPass(g, w, angles, kSideRight, levels).Place();
    } else {
        SlotPass(g, w, angles, options.side, levels).Place();
    }
    const Point origin = NodePosition(root);
    for (std::size_t entry = 0; entry < nodes.size(); ++entry) {
        const int n = g.NodeOfEntry(entry);
        if (g.Rank(n) != 0 && w.placed[At(n)])
            MoveNodeTo(nodes[entry], SlotPosition(origin, g.Rank(n), w.slot[At(n)], options));
    }
    if (options.bendRatio != 0.0)
        AddBends(space, g, links.size(), g.NodeTotal(), options.direction, options.bendRatio);
    ReverseBack(links);
}

} // namespace vesk::objectmodel::commands
