// FTkApplyComplexTreeLayout: the leaves of the graph's spanning tree in equal slots, with one
// slot more for each further origin of a node, and every parent centred over its subtree.
#include <algorithm>
#include <vector>

#include "layout/layout_common.h"
#include "layout/link_tree.h"
#include "store/call_frame.h"
#include "store/list_registry.h"
#include "vesk/vesk.h"

using namespace vesk;
using namespace vesk::layout;

namespace {

struct Geometry {
    bool vertical; // orientation 1: levels down from the top, slots along x
    double a, b, c, d;
    double slots;  // s
    double levels; // L

    double Slot(double k) const {
        return vertical ? (a + c) - (a / slots) * k : (a + d) - (a / slots) * k;
    }
    // A graph all on one level has no level spread: it sits in the middle.
    double Level(int l) const {
        if (levels == 0) return vertical ? d + b / 2 : c + b / 2;
        return vertical ? (b + d) - (b / levels) * l : (b / levels) * l + c;
    }
    void Move(void* node, double breadth, int level) const {
        if (vertical)
            MoveNodeTo(node, breadth, Level(level));
        else
            MoveNodeTo(node, Level(level), breadth);
    }
};

// Depth first from the root over the children; leaves take the next slot at once, parents
// are placed after their subtree over the slots or children it used.
void Place(LinkTree& t, int root, const Geometry& g) {
    auto& n = t.nodes;
    std::vector<bool> placed(n.size(), false);
    int counter = 0;
    struct Frame {
        int node;
        int child;
        int first;
        double lo;
        double hi;
    };
    auto isLeaf = [&](int i) { return n[i].firstChild == kNone; };
    std::vector<Frame> stack{{root, n[root].firstChild, 0, 1e9, -1e9}};
    double reported = 0;
    bool returned = false;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (returned) {
            f.lo = std::min(f.lo, reported);
            f.hi = std::max(f.hi, reported);
            returned = false;
        }
        if (f.child != kNone) {
            const int c = f.child;
            f.child = n[c].rightSibling;
            if (isLeaf(c)) {
                reported = g.Slot(counter++);
                placed[c] = true;
                g.Move(n[c].node, reported, n[c].level);
                returned = true;
            } else {
                stack.push_back({c, n[c].firstChild, counter, 1e9, -1e9});
            }
            continue;
        }
        const int last = counter - 1 >= f.first ? counter - 1 : f.first;
        reported = g.vertical ? g.Slot((f.first + last) / 2.0) : (f.lo + f.hi) / 2;
        if (!g.vertical && f.lo > f.hi) reported = g.Slot(f.first);
        if (!placed[f.node]) {
            placed[f.node] = true;
            g.Move(n[f.node].node, reported, n[f.node].level);
        }
        stack.pop_back();
        returned = true;
    }
}

// A bend a third of a level step below the parent on each single link from a parent one
// level up that is not aligned with its child.
void AddBends(LinkTree& t, const Geometry& g) {
    const double third = g.levels != 0 ? 0.33 * g.b / g.levels : 0;
    for (const auto& [p, c] : t.originLinks) {
        const TreeNode& child = t.nodes[static_cast<std::size_t>(c)];
        const TreeNode& parent = t.nodes[static_cast<std::size_t>(p)];
        if (parent.level != child.level - 1) continue;
        FObjectList* between = FGetLinksBetweenNodes(parent.node, child.node, F_NOT_ORIENTED);
        void* link = between != nullptr && between->count == 1 ? between->first->value : nullptr;
        FDeleteList(between);
        if (link == nullptr) continue;
        double xp, yp, xc, yc;
        NodePosition(parent.node, &xp, &yp);
        NodePosition(child.node, &xc, &yc);
        if (g.vertical && xc != xp) AddBend(link, 0, xc, yp - third);
        if (!g.vertical && yc != yp) AddBend(link, 0, xp + third, yc);
    }
}

} // namespace

extern "C" VESK_API void FTkApplyComplexTreeLayout(double xmin, double xmax, double ymin,
                                                   double ymax, FObjectList* links,
                                                   int orientation) {
    RunExport(u"FTkApplyComplexTreeLayout", [&](CallFrame&) {
        const MoveBatch batch;
        LinkTree t = BuildLinkTree(ListValues(links));
        if (t.nodes.empty()) return;
        const int root = FindTreeRoot(t);
        if (root == kNone || !AssignTreeLevels(t, root)) return;
        int leaves = 0;
        int extra = 0;
        int levels = 0;
        bool branches = false;
        for (const TreeNode& node : t.nodes) {
            if (node.firstChild == kNone) ++leaves;
            if (node.originCount > 0) extra += node.originCount - 1;
            levels = std::max(levels, node.level);
            branches = branches || node.childCount > 1;
        }
        const int u = branches ? 1 : 0;
        // Every further origin of a node keeps a slot of its own, branching or not.
        const int slots = std::max(1, leaves + extra - u);
        const double w = xmax - xmin;
        const double h = ymax - ymin;
        Geometry g{};
        g.vertical = orientation == 1;
        g.slots = slots;
        g.levels = levels;
        if (g.vertical) {
            g.a = 0.9 * w * u;
            g.b = 0.9 * h;
            g.c = xmin + w * (0.05 * u + 0.5 * (1 - u));
            g.d = ymin + 0.05 * h;
        } else {
            g.a = 0.9 * h;
            g.b = 0.9 * w;
            g.c = xmin + 0.05 * w;
            g.d = ymin + h * (0.45 * (u - 1) + 0.05 * u);
        }
        Place(t, root, g);
        AddBends(t, g);
    });
}
