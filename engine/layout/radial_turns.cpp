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

std::vector<double> RadialTurns(const LinkTree& tree, int root, const std::vector<int>& order,
                                double fan) {
    const std::size_t count = tree.nodes.size();
    std::vector<double> turn(count, 0.0);
    std::vector<double> base(count, 0.0);  // the root child's turn and the swings' angles
    std::vector<double> carry(count, 0.0); // what rounding dropped from base: on deep paths
                                           // the same angle added again and again drifts
    std::vector<double> angle(count, 0.0); // the swing from the parent's outward direction
    std::vector<int> size(count, 1);
    int widest = 1;
    for (auto i = order.rbegin(); i != order.rend(); ++i) {
        const TreeNode& n = tree.nodes[static_cast<std::size_t>(*i)];
        if (n.parent != kNone && *i != root) size[static_cast<std::size_t>(n.parent)] += size[*i];
        if (*i != root) widest = std::max(widest, n.childCount);
    }
    const std::vector<double> coef = ArcsineSeries(std::sin((widest - 1) * fan / 2));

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
    const TreeNode& r = tree.nodes[static_cast<std::size_t>(root)];
    for (int c = r.lastChild, k = r.childCount; c != kNone; c = tree.nodes[c].leftSibling, --k) {
        base[c] = 2 * std::numbers::pi * k / r.childCount;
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
            const int parent = tree.nodes[static_cast<std::size_t>(v)].parent;
            if (f.from == kOwn)
                cur = std::move(f.w);
            else
                cur = stack[static_cast<std::size_t>(f.from)].w;
            Derive(cur, tree.nodes[static_cast<std::size_t>(parent)].level, angle[v]);
        }
        for (;;) {
            turn[v] = (base[v] - Arcsines(coef, cur)) + carry[v];
            const TreeNode& n = tree.nodes[static_cast<std::size_t>(v)];
            if (n.firstChild == kNone) break;
            int heavy = kNone;
            int k = 0;
            for (int c = n.firstChild; c != kNone; c = tree.nodes[c].rightSibling, ++k) {
                angle[c] = (1 - n.childCount) * fan / 2 + k * fan;
                base[c] = base[v] + angle[c];
                const double added = base[c] - base[v];
                carry[c] = carry[v] + ((base[v] - (base[c] - added)) + (angle[c] - added));
                if (heavy == kNone || size[c] > size[heavy]) heavy = c;
            }
            if (n.childCount > 1) {
                const int held = static_cast<int>(stack.size());
                stack.push_back({heavy, kOwn, std::move(cur)});
                for (int c = n.firstChild; c != kNone; c = tree.nodes[c].rightSibling)
                    if (c != heavy) stack.push_back({c, held, {}});
                break;
            }
            Derive(cur, n.level, angle[heavy]);
            v = heavy;
        }
    }
    return turn;
}

} // namespace vesk::layout
