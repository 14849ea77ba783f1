// A child on ring L swung by a from the outward direction turns a node of its subtree on ring
// B by a - asin(L sin a / B). Summing that over the ancestors of every node costs a term per
// level above it; instead each node carries the angles' sum and the power sums
// W_m = sum (L sin a / B)^(2m+1) of the arcsine series, both derived from its parent's in
// constant time. The series stops where its tail is below rounding for the widest fan.
#include "layout/radial_turns.h"

#include <cmath>
#include <numbers>

namespace vesk::layout {
namespace {

constexpr int kMaxTerms = 1000;

// Coefficients of asin x = x + x^3/6 + 3x^5/40 + ..., enough for |x| <= s.
std::vector<double> ArcsineSeries(double s) {
    std::vector<double> c{1.0};
    const double s2 = s * s;
    double p = s; // s^(2m+1)
    while (static_cast<int>(c.size()) < kMaxTerms && c.back() * p / (1 - s2) >= 1e-18) {
        const double m = static_cast<double>(c.size());
        c.push_back(c.back() * (2 * m - 1) * (2 * m - 1) / (2 * m * (2 * m + 1)));
        p *= s2;
    }
    return c;
}

// The sums of a child on ring level + 1, from its parent's on ring level.
void Derive(std::vector<double>& w, int level, double angle) {
    const double r = static_cast<double>(level) / (level + 1);
    const double t = r * std::sin(angle);
    const double r2 = r * r;
    const double t2 = t * t;
    double rp = r;
    double tp = t;
    for (double& v : w) {
        v = v * rp + tp;
        rp *= r2;
        tp *= t2;
    }
}

double Arcsines(const std::vector<double>& coef, const std::vector<double>& w) {
    double sum = 0;
    for (std::size_t m = w.size(); m-- > 0;)
        sum += coef[m] * w[m];
    return sum;
}

} // namespace

std::vector<double> RadialTurns(const LinkTree& tree, const std::vector<int>& order, double fan) {
    // The walk works on places in the pre-order rather than on tree nodes: a node's first child
    // comes right after it and each next child after its elder sibling's subtree, so its
    // arrays are read mostly in order instead of all over the tree.
    const std::size_t count = order.size();
    std::vector<double> turn(count, 0.0);
    if (count == 0) return turn;
    std::vector<double> base(count, 0.0);  // the root child's turn and the swings' angles
    std::vector<double> carry(count, 0.0); // what rounding dropped from base: on deep paths
                                           // the same angle added again and again drifts
    std::vector<double> angle(count, 0.0); // the swing from the parent's outward direction
    std::vector<int> size(count, 1);
    std::vector<int> children(count);
    std::vector<int> level(count);
    std::vector<int> parent(count, -1);
    {
        std::vector<int> place(tree.nodes.size(), -1);
        for (std::size_t p = 0; p < count; ++p)
            place[static_cast<std::size_t>(order[p])] = static_cast<int>(p);
        for (std::size_t p = 0; p < count; ++p) {
            const TreeNode& n = tree.nodes[static_cast<std::size_t>(order[p])];
            children[p] = n.childCount;
            level[p] = n.level;
            if (p > 0) parent[p] = place[static_cast<std::size_t>(n.parent)];
        }
    }
    int widest = 1;
    for (std::size_t p = count; p-- > 1;) {
        size[static_cast<std::size_t>(parent[p])] += size[p];
        widest = std::max(widest, children[p]);
    }
    const std::vector<double> coef = ArcsineSeries(std::sin((widest - 1) * fan / 2));
    // The places of a node's children in order.
    auto forEachChild = [&](int v, auto&& fn) {
        int c = v + 1;
        for (int k = 0; k < children[static_cast<std::size_t>(v)]; ++k) {
            fn(c, k);
            c += size[static_cast<std::size_t>(c)];
        }
    };

    // Light children first from a copy of their parent's sums; the heaviest child last, from
    // the parent's own, so that at most log n sums wait on the stack.
    constexpr int kOwn = -1;
    constexpr int kZero = -2;
    struct Frame {
        int node;
        int from; // the frame holding the parent's sums, or kOwn, or kZero
        std::vector<double> w;
    };
    std::vector<Frame> stack;
    std::vector<int> rootChildren;
    forEachChild(0, [&](int c, int) { rootChildren.push_back(c); });
    for (int k = children[0]; k > 0; --k) {
        const int c = rootChildren[static_cast<std::size_t>(k - 1)];
        base[static_cast<std::size_t>(c)] = 2 * std::numbers::pi * k / children[0];
        stack.push_back({c, kZero, {}});
    }
    std::vector<double> cur;
    while (!stack.empty()) {
        Frame f = std::move(stack.back());
        stack.pop_back();
        int v = f.node;
        if (f.from == kZero) {
            cur.assign(coef.size(), 0.0);
        } else {
            if (f.from == kOwn)
                cur = std::move(f.w);
            else
                cur = stack[static_cast<std::size_t>(f.from)].w;
            Derive(cur, level[static_cast<std::size_t>(parent[static_cast<std::size_t>(v)])],
                   angle[static_cast<std::size_t>(v)]);
        }
        for (;;) {
            const auto at = static_cast<std::size_t>(v);
            turn[at] = (base[at] - Arcsines(coef, cur)) + carry[at];
            const int n = children[at];
            if (n == 0) break;
            int heavy = kNone;
            forEachChild(v, [&](int c, int k) {
                const auto ca = static_cast<std::size_t>(c);
                angle[ca] = (1 - n) * fan / 2 + k * fan;
                base[ca] = base[at] + angle[ca];
                const double added = base[ca] - base[at];
                carry[ca] = carry[at] + ((base[at] - (base[ca] - added)) + (angle[ca] - added));
                if (heavy == kNone || size[ca] > size[static_cast<std::size_t>(heavy)]) heavy = c;
            });
            if (n > 1) {
                const int held = static_cast<int>(stack.size());
                stack.push_back({heavy, kOwn, std::move(cur)});
                forEachChild(v, [&](int c, int) {
                    if (c != heavy) stack.push_back({c, held, {}});
                });
                break;
            }
            Derive(cur, level[at], angle[static_cast<std::size_t>(heavy)]);
            v = heavy;
        }
    }
    return turn;
}

} // namespace vesk::layout
