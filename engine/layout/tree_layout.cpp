// FTkApplyTreeLayout and FTkApplyIncTreeLayout: a tidy layered tree (preliminary offsets,
// modifiers and apportioning between neighbouring subtrees), fitted into a rectangle or grown
// from an anchor. Every walk is iterative, so deep trees need no stack.
#include <cfloat>
#include <cmath>
#include <vector>

#include "layout/layout_common.h"
#include "layout/link_order.h"
#include "layout/link_tree.h"
#include "layout/prefetch.h"
#include "store/call_frame.h"
#include "store/list_registry.h"
#include "vesk/vesk.h"

namespace vesk::layout {
namespace {

// One run's frame: filled from the arguments, read by every step.
struct Frame {
    // The side the root is on: 0 right, 1 top, 2 left, 3 bottom; the tree grows towards the
    // opposite side.
    int direction = 0;
    // 1 stacks the deepest level beside its parents, 0 gives that level a row of its own.
    int mode = 0;
    // The deepest level that gets a row; in mode 1 the stacked children lie one level below it.
    int maxDepth = 0;
    double levelStep = 0;
    double siblingStep = 0;
    ShrunkRect area;
    // The extremes along the sibling axis, over the nodes that have a row and not over stacked
    // children.
    double minimum = FLT_MAX;
    double maximum = -FLT_MAX;
    double topX = 0;
    double topY = 0;
    // The largest number of children stacked at one parent.
    int stackCount = 0;
    // The root stays at a given point instead of the tree starting at the rectangle's edge.
    bool anchored = false;

    bool Vertical() const { return direction == 1 || direction == 3; }
};

// NaN fails both comparisons and so is refused.
bool IsValidRatio(double ratio) {
    return ratio >= 0 && ratio <= 1;
}

// A node at maxDepth counts as a leaf even with children, since those are stacked and take no part
// in the spacing.
bool IsLeaf(const LinkTree& t, int i, const Frame& f) {
    return t.nodes[i].firstChild == kNone || t.nodes[i].level == f.maxDepth;
}

// The first node `depth` levels below i in left-to-right order, or kNone.
int LeftmostBelow(const LinkTree& t, int i, int depth) {
    struct Item {
        int node;
        int level;
    };
    std::vector<Item> stack{{i, 0}};
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        // Children are stacked from last to first, so the first node popped at this depth is the
        // leftmost.
        if (it.level >= depth) return it.node;
        for (int c = t.nodes[it.node].lastChild; c != kNone; c = t.nodes[c].leftSibling)
            stack.push_back({c, it.level + 1});
    }
    return kNone;
}

// Where climbing k parents from a node leads, with the modifiers met below that ancestor.
struct Climb {
    int top = kNone;
    double below = 0;
};

bool ClimbFrom(const LinkTree& t, int x, int k, Climb* out) {
    double sum = 0;
    int a = x;
    for (int i = 0; i < k; ++i) {
        a = t.nodes[a].firstOrigin;
        if (a == kNone) return false;
        // The modifier of the top itself is left out: Apportion may still raise it between two
        // levels, so it reads that one afresh. For k = 3 the sum covers the parent and
        // grandparent, and the top is the node above them.
        if (i + 1 < k) sum += t.nodes[a].modifier;
    }
    *out = {a, sum};
    return true;
}

// The climb one level deeper: from the previous node's climb when x hangs under it (a
// contour followed down), else afresh. Modifiers below the node's level no longer change,
// so chains and forks stay linear.
bool ClimbNext(const LinkTree& t, int x, int previous, int k, Climb* climb) {
    if (previous != kNone && k > 1 && t.nodes[x].firstOrigin == previous) {
        // Both x and k went down by one level, so the top stays the same and only the modifier of
        // the node just left joins the sum.
        climb->below += t.nodes[previous].modifier;
        return true;
    }
    return ClimbFrom(t, x, k, climb);
}

// Pushes the node's subtree right until, level by level, its leftmost node is at least a sibling
// step from the node to the left of it. The subtrees on the left must already have their offsets,
// which the order of FirstWalk provides.
void Apportion(LinkTree& t, int node, int level, const Frame& f) {
    auto& n = t.nodes;
    int leftmost = n[node].firstChild;
    int neighbour = leftmost != kNone ? n[leftmost].leftNeighbour : kNone;
    int previousLeftmost = kNone;
    int previousNeighbour = kNone;
    Climb right;
    Climb left;
    for (int k = 1; leftmost != kNone && neighbour != kNone && k <= f.maxDepth - level; ++k) {
        if (!ClimbNext(t, leftmost, previousLeftmost, k, &right) ||
            !ClimbNext(t, neighbour, previousNeighbour, k, &left))
            return;
        const int ancestorNeighbour = left.top;
        // Read again at each level because the shift below may have raised the top's modifier on
        // the level before.
        const double rightSum = right.below + n[right.top].modifier;
        const double leftSum = left.below + n[left.top].modifier;
        // How far the two are too close, measured from the level of the node itself. With the
        // neighbour at 3 + 1, a step of 1 and the leftmost at 2 + 1, the subtree has to move by 5
        // - 3 = 2.
        double distance =
            (n[neighbour].prelim + leftSum + f.siblingStep) - (n[leftmost].prelim + rightSum);
        if (distance > 0) {
            int count = 0;
            int p = node;
            for (; p != kNone && p != ancestorNeighbour; p = n[p].leftSibling)
                ++count;
            // The neighbour's ancestor is not among the node's left siblings, so there are no gaps
            // between them to share the shift.
            if (p == kNone) return;
            const double portion = distance / count;
            // The node moves by the full distance and each sibling to its left by one portion
            // less, so the gaps widen evenly. A distance of 6 over a count of 3 moves them by 6, 4
            // and 2, and the neighbour's ancestor by nothing.
            for (p = node; p != ancestorNeighbour; p = n[p].leftSibling) {
                n[p].prelim += distance;
                // prelim moves the node itself, modifier everything below it; one without the
                // other would tear the subtree from its root.
                n[p].modifier += distance;
                distance -= portion;
            }
        }
        previousLeftmost = leftmost;
        previousNeighbour = neighbour;
        // When the leftmost node has no children the contour goes on under another branch, which
        // is searched for from the node down.
        leftmost = n[leftmost].firstChild == kNone ? LeftmostBelow(t, node, k + 1)
                                                   : n[leftmost].firstChild;
        neighbour = leftmost != kNone ? n[leftmost].leftNeighbour : kNone;
    }
}

// Sets prelim, a node's place among its siblings, and modifier, the shift its descendants still
// owe. Each node is met twice: going down to find its left neighbour, and again after its
// children, when their midpoint is known.
void FirstWalk(LinkTree& t, int root, Frame& f) {
    auto& n = t.nodes;
    // Levels 0 to maxDepth are enough, because nodes at maxDepth are treated as leaves and nothing
    // below them is stacked.
    std::vector<int> lastAtLevel(static_cast<std::size_t>(f.maxDepth) + 1, kNone);
    struct Item {
        int node;
        bool expanded;
    };
    std::vector<Item> stack{{root, false}};
    while (!stack.empty()) {
        Item& it = stack.back();
        const int i = it.node;
        const int level = n[i].level;
        if (!it.expanded) {
            // Has to be set before the children are pushed, as a push may move the stack and leave
            // the reference dangling.
            it.expanded = true;
            // Nodes are first met from left to right, so the last one seen on this level is the
            // left neighbour, even under another parent.
            n[i].leftNeighbour = lastAtLevel[level];
            lastAtLevel[level] = i;
            n[i].modifier = 0;
            if (IsLeaf(t, i, f)) {
                const int ls = n[i].leftSibling;
                n[i].prelim = ls != kNone ? n[ls].prelim + f.siblingStep : 0;
                stack.pop_back();
                continue;
            }
            // Pushed from last to first, so that a left sibling is finished before the next one
            // reads its prelim.
            for (int c = n[i].lastChild; c != kNone; c = n[c].leftSibling)
                stack.push_back({c, false});
            continue;
        }
        stack.pop_back();
        const double midpoint = (n[n[i].firstChild].prelim + n[n[i].lastChild].prelim) / 2;
        const int ls = n[i].leftSibling;
        if (ls == kNone) {
            n[i].prelim = midpoint;
        } else {
            n[i].prelim = n[ls].prelim + f.siblingStep;
            // Centres the children under a node whose place is dictated by its left sibling. With
            // children at 0 and 2, a sibling at 4 and a step of 2, prelim is 6 and modifier 6 - 1
            // = 5, which brings the children to 5 and 7.
            n[i].modifier = n[i].prelim - midpoint;
            Apportion(t, i, level, f);
        }
    }
}

// Walk coordinates with the running extremes of the sibling axis; children of nodes at the
// maximum depth are stacked beside their parent.
void SecondWalk(LinkTree& t, int root, Frame& f) {
    auto& n = t.nodes;
    struct Item {
        int node;
        double sum;
    };
    std::vector<Item> stack{{root, 0}};
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        TreeNode& node = n[it.node];
        // The sum holds the modifiers of all ancestors but not the node's own, which applies from
        // its children down.
        const double along = node.prelim + it.sum;
        const double across = node.level * f.levelStep;
        if (f.Vertical()) {
            node.x = f.topX + along;
            node.y = across + f.topY;
        } else {
            node.y = f.topY + along;
            node.x = across + f.topX;
        }
        const double sib = f.Vertical() ? node.x : node.y;
        f.minimum = std::min(f.minimum, sib);
        f.maximum = std::max(f.maximum, sib);
        if (node.level == f.maxDepth) {
            int k = 0;
            for (int c = node.firstChild; c != kNone; c = n[c].rightSibling) {
                ++k;
                if (f.Vertical()) {
                    // Half a sibling step before the parent and half a level step further out for
                    // each child: the third lies 1.5 level steps past the parent.
                    n[c].x = node.x - f.siblingStep / 2;
                    n[c].y = node.y + k * f.levelStep / 2;
                } else {
                    n[c].y = node.y - f.siblingStep / 2;
                    n[c].x = node.x + k * f.levelStep / 2;
                }
            }
            f.stackCount = std::max(f.stackCount, k);
            continue;
        }
        for (int c = node.firstChild; c != kNone; c = n[c].rightSibling)
            stack.push_back({c, it.sum + node.modifier});
    }
}

struct Placed {
    double x;
    double y;
};

// Runs both walks, maps their coordinates into the area and moves the nodes. The levels and the
// steps must be set before; f.maximum, f.minimum and f.stackCount are started afresh here.
void WalkAndPlace(LinkTree& t, int root, Frame& f, double ratio) {
    auto& n = t.nodes;
    f.minimum = FLT_MAX;
    f.maximum = -FLT_MAX;
    f.stackCount = 0;
    // Room for the stacked children of the first node, which lie half a step before it; zero in
    // mode 0.
    const double half = f.mode * f.siblingStep / 2;
    if (f.Vertical()) {
        f.topX = half;
        // Centres the levels in the area; when they fill it exactly this comes to the area's
        // bottom.
        f.topY = (f.area.bottom + f.area.top - f.maxDepth * f.levelStep) / 2;
    } else {
        f.topY = half;
        f.topX = (f.area.left + f.area.right - f.maxDepth * f.levelStep) / 2;
    }
    FirstWalk(t, root, f);
    SecondWalk(t, root, f);

    const double extent = f.Vertical() ? f.area.right - f.area.left : f.area.top - f.area.bottom;
    // Brings the lowest node to half, so that children stacked before it start at 0. With half 5
    // and extremes 5 and 35 the offset is 0 and the span 35.
    double offset = half - f.minimum;
    const double span = offset + f.maximum;
    // No spread on the sibling axis (a zero sibling step): everything on the rectangle's edge.
    const double scale = span != 0 && std::isfinite(extent / span) ? extent / span : 0;
    // Must follow the scale, which needs the offset from the minimum. From here on the root maps
    // to the area's left or bottom edge, with its subtrees on both sides of it.
    if (f.anchored) offset = -(f.Vertical() ? n[root].x : n[root].y);
    // Stacks reach stackCount / 2 level steps beyond the last row, so the depth axis is
    // compressed: 2 levels and 4 stacked children give 2 / (2 + 2) = 0.5.
    const double factor = f.mode == 1 ? f.maxDepth / (f.maxDepth + f.stackCount / 2.0) : 1.0;

    // One level beyond maxDepth, so that stacked children are placed as well.
    const std::vector<int> order = PreOrder(t, root, f.maxDepth + 1);
    std::vector<Placed> placed(n.size());
    for (int i : order) {
        double x;
        double y;
        if (f.Vertical()) {
            x = (offset + n[i].x) * scale + f.area.left;
            y = factor * n[i].y;
            // The walk lets depth grow upwards from the bottom; mirroring puts the root at the
            // top.
            if (f.direction == 1) y = (f.area.bottom + f.area.top) - y;
        } else {
            x = factor * n[i].x;
            y = (offset + n[i].y) * scale + f.area.bottom;
            if (f.direction == 0) x = (f.area.left + f.area.right) - x;
        }
        placed[static_cast<std::size_t>(i)] = {x, y};
    }

    // Every move and bend is known before the first move: the tree's arrays are read here, in
    // one pass, and the moves then only read the steps in order.
    struct Step {
        Record* node;
        Placed p;
        bool bend;
        Placed b;
    };
    std::vector<Step> steps;
    steps.reserve(order.size());
    // How far before the node, towards its parent's level, the link bends: ratio 0 bends at the
    // node, ratio 1 a whole level step away.
    const double d = f.levelStep * ratio * factor;
    for (int i : order) {
        const Placed p = placed[static_cast<std::size_t>(i)];
        const bool stacked =
            f.mode == 1 && n[i].firstChild == kNone && n[i].level == f.maxDepth + 1;
        bool bend = false;
        Placed b{};
        if (stacked) {
            bend = true;
            // Undoes the half step the child was set back by, so the bend lies on the parent's
            // line at the child's height, or at its x in a horizontal tree.
            b = f.Vertical() ? Placed{p.x + f.siblingStep * scale / 2, p.y}
                             : Placed{p.x, p.y + f.siblingStep * scale / 2};
        } else {
            // A first child is compared with its parent, and a later one with its left sibling; a
            // link gets a bend only where their sibling coordinates differ.
            const int before = n[i].leftSibling != kNone ? n[i].leftSibling : n[i].parent;
            const Placed q =
                before != kNone ? placed[static_cast<std::size_t>(before)] : Placed{0, 0};
            switch (f.direction) {
            case 0:
                bend = p.y != q.y;
                b = {p.x + d, p.y};
                break;
            case 1:
                bend = p.x != q.x;
                b = {p.x, p.y + d};
                break;
            case 2:
                bend = p.y != q.y;
                b = {p.x - d, p.y};
                break;
            default:
                bend = p.x != q.x;
                b = {p.x, p.y - d};
                break;
            }
        }
        steps.push_back({n[i].node, p, bend, b});
    }

    for (std::size_t k = 0; k < steps.size(); ++k) {
        FetchAhead(k, steps.size(),
                   [&](std::size_t i, int level) { PrefetchForMove(steps[i].node, level); });
        const Step& step = steps[k];
        MoveNodeTo(step.node, step.p.x, step.p.y);
        if (!step.bend) continue;
        // The bend belongs to the links that end at the node, not to those that leave it.
        ForEachIncidentLink(step.node, R_NOEUD_ARC_EXT,
                            [&](Record* link) { AddBend(link, 1, step.b.x, step.b.y); });
    }
}

// The root on the rectangle's edge at its side, the others at equal steps along the middle.
void PlaceChain(const LinkTree& t, int root, const Frame& f) {
    const ShrunkRect& a = f.area;
    const bool vertical = f.Vertical();
    // A lone node has depth 0; dividing by 1 instead keeps the step finite, and the root takes no
    // step anyway.
    const double step =
        (vertical ? a.top - a.bottom : a.right - a.left) / (f.maxDepth > 0 ? f.maxDepth : 1);
    double x = (a.left + a.right) / 2;
    double y = (a.bottom + a.top) / 2;
    double dx = 0;
    double dy = 0;
    switch (f.direction) {
    case 0:
        x = a.right;
        dx = -step;
        break;
    case 1:
        y = a.top;
        dy = -step;
        break;
    case 2:
        x = a.left;
        dx = step;
        break;
    default:
        y = a.bottom;
        dy = step;
        break;
    }
    int k = 0;
    // With direction 2, an area from 0 to 100 and depth 4, the nodes come to x = 0, 25, 50, 75 and
    // 100.
    for (int i = root; i != kNone; i = t.nodes[i].firstChild, ++k)
        MoveNodeTo(t.nodes[i].node, x + k * dx, y + k * dy);
}

bool IsChain(const LinkTree& t) {
    for (const TreeNode& n : t.nodes)
        if (n.childCount > 1) return false;
    return true;
}

// Counts every childless node, including those that mode 1 stacks.
int CountLeaves(const LinkTree& t) {
    int leaves = 0;
    for (const TreeNode& n : t.nodes)
        if (n.firstChild == kNone) ++leaves;
    return leaves;
}

// Orders the links, builds the tree and finds its root and levels; kNone on a refusal.
int PrepareTree(FObjectList* links, int direction, LinkTree& tree, Frame& f) {
    tree = BuildLinkTree(OrderLinks(links, direction));
    const int root = FindTreeRoot(tree);
    // A refusal is returned before f.direction and f.maxDepth are set, so the frame is of use only
    // with a valid root.
    if (root == kNone || !AssignTreeLevels(tree, root)) return kNone;
    f.direction = direction;
    f.maxDepth = MaximumDepth(tree, root);
    return root;
}

} // namespace
} // namespace vesk::layout

using namespace vesk;
using namespace vesk::layout;

// Returns 0 when the layout was applied and 1 when the arguments or the links are refused.
extern "C" VESK_API int FTkApplyTreeLayout(double xmin, double xmax, double ymin, double ymax,
                                           FObjectList* links, int direction, int mode,
                                           double ratio) {
    return RunExport<int>(u"FTkApplyTreeLayout", 1, [&](CallFrame&) -> int {
        const MoveBatch batch;
        const LayoutRect r{xmin, xmax, ymin, ymax};
        if (!IsObjectList(links) || direction < 0 || direction > 3 || (mode != 0 && mode != 1) ||
            !IsValidRatio(ratio) || !r.IsValid())
            return 1;
        LinkTree tree;
        Frame f;
        const int root = PrepareTree(links, direction, tree, f);
        if (root == kNone) return 1;
        f.area = ShrinkByMargins(r);
        // Tested before the depth is reduced for stacking, since a chain is spread over its full
        // depth.
        if (IsChain(tree)) {
            PlaceChain(tree, root, f);
            return 0;
        }
        // With a single level below the root there is nothing to stack.
        f.mode = mode == 1 && f.maxDepth > 1 ? 1 : 0;
        // The last level now lies below maxDepth, which is what makes the walks stack it: a depth
        // of 3 becomes 2 and the nodes on level 3 are stacked. The test for more than one level
        // keeps the divisor below at 1 or more.
        if (f.mode == 1) --f.maxDepth;
        const int leaves = CountLeaves(tree);
        const ShrunkRect& a = f.area;
        if (f.Vertical()) {
            f.levelStep = (a.top - a.bottom) / f.maxDepth;
            // Only a first guess at the spacing: WalkAndPlace scales the sibling axis to the area
            // once the real span is known.
            f.siblingStep = (a.right - a.left) / leaves;
        } else {
            f.levelStep = (a.right - a.left) / f.maxDepth;
            f.siblingStep = (a.top - a.bottom) / leaves;
        }
        WalkAndPlace(tree, root, f, ratio);
        return 0;
    });
}

// Lays the tree out from a fixed root at (x0, y0) with given steps. It builds the area those steps
// would fill and then shares the other entry's placing; mode stays 0, so nothing is stacked.
extern "C" VESK_API int FTkApplyIncTreeLayout(double x0, double y0, double levelStep,
                                              double siblingStep, FObjectList* links, int direction,
                                              double ratio) {
    return RunExport<int>(u"FTkApplyIncTreeLayout", 1, [&](CallFrame& call) -> int {
        const MoveBatch batch;
        if (!call.CheckFinite({x0, y0, levelStep, siblingStep})) return 1;
        if (!IsObjectList(links) || direction < 0 || direction > 3 || !IsValidRatio(ratio))
            return 1;
        LinkTree tree;
        Frame f;
        f.anchored = true;
        const int root = PrepareTree(links, direction, tree, f);
        if (root == kNone) return 1;
        const double depth = f.maxDepth * levelStep;
        // Leaves at equal steps span one step less than their count: 3 leaves at 20 give 40, and
        // the scale comes out as 1. When apportioning spreads the tree wider than this, the scale
        // drops below 1.
        const double breadth = (CountLeaves(tree) - 1) * siblingStep;
        switch (direction) {
        case 0:
            // The edge on the root's side goes through the anchor, and the breadth starts at it.
            f.area = {x0 - depth, x0, y0, y0 + breadth};
            break;
        case 1:
            f.area = {x0, x0 + breadth, y0 - depth, y0};
            break;
        case 2:
            f.area = {x0, x0 + depth, y0, y0 + breadth};
            break;
        default:
            f.area = {x0, x0 + breadth, y0, y0 + depth};
            break;
        }
        // A chain has a breadth of 0, so the middle line PlaceChain uses runs through the anchor,
        // and dividing the depth by its levels gives levelStep back.
        if (IsChain(tree)) {
            PlaceChain(tree, root, f);
            return 0;
        }
        f.levelStep = levelStep;
        f.siblingStep = siblingStep;
        WalkAndPlace(tree, root, f, ratio);
        return 0;
    });
}
