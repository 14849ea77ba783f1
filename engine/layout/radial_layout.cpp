// FTkApplyRadialLayout: the link tree on rings around the centre, each node's children fanned
// around the direction from the centre. Every turn is about the one centre, so the turns a
// node takes add up: they are summed in memory and each node moves once.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "layout/layout_common.h"
#include "layout/link_tree.h"
#include "layout/prefetch.h"
#include "layout/radial_turns.h"
#include "layout/reach_graph.h"
#include "store/call_frame.h"
#include "store/list_registry.h"
#include "vesk/vesk.h"

namespace vesk::layout {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kUndetectable = 0; // FDetectability F_UNDETECTABLE

// The turn about the centre that puts a node j links below a child, swung by a from the
// outward direction at its parent on ring a, onto its own ring b: the angle at the centre of
// the triangle centre, parent, the point of ring b on the child's ray. Taken from the sine
// rule rather than the cosine rule so that a child straight outwards turns nothing at all.
double SwingAngle(double ringA, double ringB, double a) {
    return a - std::asin(ringA * std::sin(a) / ringB);
}

// The fan-out for a net where it reaches more than the tree: each child's swing walks
// everything reachable from it.
void FanOutByWalks(ReachGraph& graph, const LinkTree& tree, int root, double fan, double ringStep,
                   std::vector<double>& turn) {
    auto childrenOf = [&](int i) {
        std::vector<int> out;
        for (int c = tree.nodes[i].firstChild; c != kNone; c = tree.nodes[c].rightSibling)
            out.push_back(c);
        return out;
    };
    struct Item {
        int node;
        int level;
    };
    std::vector<Item> fanStack;
    const std::vector<int> rootChildren = childrenOf(root);
    const int n0 = static_cast<int>(rootChildren.size());
    for (int k = 1; k <= n0; ++k) {
        const int c = rootChildren[static_cast<std::size_t>(k - 1)];
        const double alpha = 2 * kPi * k / n0;
        graph.Walk(graph.Find(tree.nodes[c].node), [&](int g, int) { turn[g] += alpha; });
    }
    for (auto c = rootChildren.rbegin(); c != rootChildren.rend(); ++c)
        fanStack.push_back({*c, 1});
    std::vector<double> thetas;
    while (!fanStack.empty()) {
        const Item it = fanStack.back();
        fanStack.pop_back();
        const std::vector<int> children = childrenOf(it.node);
        const int n = static_cast<int>(children.size());
        const double ringA = it.level * ringStep;
        for (int k = 0; k < n; ++k) {
            const double angle = (1 - n) * fan / 2 + k * fan;
            thetas.clear();
            graph.Walk(graph.Find(tree.nodes[children[k]].node), [&](int g, int j) {
                while (static_cast<int>(thetas.size()) <= j)
                    thetas.push_back(SwingAngle(
                        ringA, (it.level + 1 + static_cast<int>(thetas.size())) * ringStep, angle));
                turn[g] += thetas[static_cast<std::size_t>(j)];
            });
        }
        for (auto c = children.rbegin(); c != children.rend(); ++c)
            fanStack.push_back({*c, it.level + 1});
    }
}

void* DrawRings(double cx, double cy, int depth, double ringStep, int colour, double width,
                int style) {
    void* drawing =
        FCreateDrawing(cx, cy, FFillStyle, 0, FLineColor, colour, FFillColor, colour, FLineWidth,
                       width, FLineStyle, style, FDetectability, kUndetectable, 0);
    if (drawing == nullptr) return nullptr;
    for (int i = 1; i <= depth; ++i)
        FAddDrawingItem(drawing, i, FCircle, cx, cy, i * ringStep, 0);
    return drawing;
}

// True when the fan-out reaches the tree and nothing else: the graph holds the tree nodes in
// the order given and its links are the tree's, each once. Each subtree then turns as a whole.
bool OnlyTheTree(const ReachGraph& graph, const LinkTree& tree, const std::vector<int>& order) {
    if (graph.Size() != static_cast<int>(order.size())) return false;
    std::vector<char> reached(order.size(), 0);
    std::size_t links = 0;
    for (int g = 0; g < graph.Size(); ++g)
        for (int s : graph.Successors(g)) {
            const int i = order[static_cast<std::size_t>(s)];
            if (tree.nodes[i].parent != order[static_cast<std::size_t>(g)] ||
                reached[static_cast<std::size_t>(s)] != 0)
                return false;
            reached[static_cast<std::size_t>(s)] = 1;
            ++links;
        }
    return links + 1 == order.size();
}

} // namespace
} // namespace vesk::layout

using namespace vesk;
using namespace vesk::layout;

extern "C" VESK_API void* FTkApplyRadialLayout(double xmin, double xmax, double ymin, double ymax,
                                               FObjectList* links, int ringColor,
                                               double ringLineWidth, int ringLineStyle) {
    return RunExport<void*>(u"FTkApplyRadialLayout", nullptr, [&](CallFrame&) -> void* {
        const MoveBatch batch;
        const LayoutRect r{xmin, xmax, ymin, ymax};
        if (!IsObjectList(links) || !r.IsValid()) return nullptr;
        LinkTree tree = BuildLinkTree(ListValues(links));
        const int root = FindTreeRoot(tree);
        if (root == kNone) return nullptr;
        AssignTreeLevels(tree, root);
        const std::vector<int> order =
            PreOrder(tree, root, static_cast<int>(tree.nodes.size()) + 1);
        int depth = 0;
        int widest = 0;
        for (int i : order)
            depth = std::max(depth, tree.nodes[i].level);
        for (const TreeNode& n : tree.nodes)
            widest = std::max(widest, n.childCount);
        if (depth == 0) return nullptr;

        const ShrunkRect a = ShrinkByMargins(r);
        const double cx = (a.left + a.right) / 2;
        const double cy = (a.bottom + a.top) / 2;
        const double ringStep = std::min(a.right - a.left, a.top - a.bottom) / 2 / depth;
        void* drawing = ringLineStyle != -1 ? DrawRings(cx, cy, depth, ringStep, ringColor,
                                                        ringLineWidth, ringLineStyle)
                                            : nullptr;

        // Start positions: the tree on the ray above the centre, anything else reachable
        // where it is. Turns are then summed per node.
        ReachGraph graph;
        graph.SeedFromTree(tree, order);
        graph.Close();
        // The tree's nodes come first, in their order.
        const int inOrder = static_cast<int>(order.size());
        std::vector<double> sx(graph.Size()), sy(graph.Size()), turn(graph.Size(), 0.0);
        for (int g = 0; g < inOrder; ++g) {
            sx[g] = cx;
            sy[g] = cy + tree.nodes[order[g]].level * ringStep;
        }
        for (int g = inOrder; g < graph.Size(); ++g)
            NodePosition(graph.Node(g), &sx[g], &sy[g]);

        const double fan = 4 * kPi / (5 * widest);
        if (OnlyTheTree(graph, tree, order)) {
            // The graph holds the tree's nodes alone, in the same order.
            turn = RadialTurns(tree, order, fan);
        } else {
            FanOutByWalks(graph, tree, root, fan, ringStep, turn);
        }

        for (int g = 0; g < graph.Size(); ++g) {
            FetchAhead(static_cast<std::size_t>(g), static_cast<std::size_t>(graph.Size()),
                       [&](std::size_t i, int level) {
                           PrefetchForMove(graph.Node(static_cast<int>(i)), level);
                       });
            const bool inTree = g < inOrder || tree.index.Contains(graph.Node(g));
            const double dx = sx[g] - cx;
            const double dy = sy[g] - cy;
            if (dx == 0 && dy == 0) {
                if (inTree) MoveNodeTo(graph.Node(g), sx[g], sy[g]);
                continue;
            }
            if (!inTree && turn[g] == 0) continue;
            const double rr = std::sqrt(dx * dx + dy * dy);
            const double phi = std::atan2(dy, dx) + turn[g];
            MoveNodeTo(graph.Node(g), cx + rr * std::cos(phi), cy + rr * std::sin(phi));
        }
        return drawing;
    });
}
