// FTkApplyGeneralLayout: a force-directed layout with a temperature per node, in integer
// coordinates: gravity towards the barycentre, repulsion between nodes, attraction along
// links; oscillating and rotating nodes cool down. The result is scaled into the rectangle,
// optionally turned so that a root lies straight above the barycentre.
#include "layout/general_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

#include "layout/general_far_field.h"
#include "layout/general_repulsion.h"
#include "layout/layout_common.h"
#include "layout/layout_random.h"
#include "layout/link_tree.h"
#include "store/call_frame.h"
#include "vesk/vesk.h"

namespace vesk::layout {
namespace {

using i64 = std::int64_t;

// Stops a layout whose average temperature does not sink to 10.
constexpr int kMaxPasses = 100000;
// Set at the end of RunPasses only, so a call with no node or a single node leaves the earlier
// value.
int g_lastPasses = 0;
constexpr i64 kStartTemperature = 128;

// One node's state over the passes. Its index in bodies is the one that adjacency, order, xs and
// ys use.
struct Body {
    Record* node;
    i64 x = 0;
    i64 y = 0;
    // Stays zero until the first step is taken, which turns off the comparison of directions for
    // that step.
    i64 px = 0; // previous step
    i64 py = 0;
    i64 temperature = kStartTemperature;
    // Running balance of turns to one side against turns to the other; the further it is from 0,
    // the faster the node cools.
    double skew = 0;
    i64 degree = 0;
};

// The whole part of the length of (x, y), squared in floating point so that nothing wraps.
i64 Length(i64 x, i64 y) {
    const double dx = static_cast<double>(x);
    const double dy = static_cast<double>(y);
    // Rounding down gives 5 for (3, 4) and 1 for (1, 1). Whole coordinates that are not both 0
    // have a length of at least 1, so a result of 0 means a zero vector.
    return static_cast<i64>(std::floor(std::sqrt(dx * dx + dy * dy)));
}

// a / b truncated. Below 2^52 the quotient comes out of one floating-point division as well
// (both operands exact, the rounding less than the quotient's distance to a whole number), and
// sooner.
i64 Quotient(i64 a, i64 b) {
    constexpr i64 kExact = i64{1} << 52;
    if (a < kExact && a > -kExact && b < kExact && b > -kExact)
        return static_cast<i64>(static_cast<double>(a) / static_cast<double>(b));
    return a / b;
}

// d2 * d / pull, in integers while the product fits, else in floating point.
i64 Pull(i64 d2, i64 d, i64 pull) {
    constexpr i64 kFits = i64{1} << 31;
    // Both factors below 2^31 keep the product below 2^62. With d2 = 10000, d = 100 and pull =
    // 32768 the result is 1000000 / 32768, truncated to 30.
    if (d2 < kFits && d < kFits && d > -kFits) return Quotient(d2 * d, pull);
    return static_cast<i64>(static_cast<double>(d2) * static_cast<double>(d) / pull);
}

// The neighbours of node i are adjacency[start[i]] up to, but not including, adjacency[start[i +
// 1]]. Once the nodes are placed, sumX and sumY equal the sums of the bodies' coordinates, so each
// move must change them too.
struct Layout {
    std::vector<Body> bodies;
    std::vector<int> adjacency; // children, then origins, per node
    std::vector<int> start;
    i64 sumX = 0;
    i64 sumY = 0;
};

// Flattens the tree into bodies and neighbour lists, turning the indices round: with n = 5, tree
// node 0 becomes body 4. Whoever comes from an index of the tree must convert it in the same way.
Layout BuildBodies(const LinkTree& t) {
    Layout lay;
    const int n = static_cast<int>(t.nodes.size());
    // The node list holds the newest node first.
    auto at = [n](int met) { return n - 1 - met; };
    // Gathered per node first, because the flat adjacency needs each node's neighbours in one run
    // while the links arrive in another order.
    std::vector<std::vector<int>> children(n), origins(n);
    for (int met = 0; met < n; ++met)
        for (int c = t.nodes[met].firstChild; c != kNone; c = t.nodes[c].rightSibling)
            children[at(met)].push_back(at(c));
    for (auto it = t.originLinks.rbegin(); it != t.originLinks.rend(); ++it)
        origins[at(it->second)].push_back(at(it->first));
    lay.bodies.resize(n);
    lay.start.resize(n + 1);
    for (int i = 0; i < n; ++i) {
        lay.bodies[i].node = t.nodes[n - 1 - i].node;
        // Counts entries, not distinct neighbours: a neighbour listed twice counts twice here and
        // pulls twice in RunPasses.
        lay.bodies[i].degree = static_cast<i64>(children[i].size() + origins[i].size());
        lay.start[i] = static_cast<int>(lay.adjacency.size());
        lay.adjacency.insert(lay.adjacency.end(), children[i].begin(), children[i].end());
        lay.adjacency.insert(lay.adjacency.end(), origins[i].begin(), origins[i].end());
    }
    // The closing entry lets the last node's range end at start[i + 1] like the others.
    lay.start[n] = static_cast<int>(lay.adjacency.size());
    return lay;
}

// The nodes come in random order: what the nodes a few steps ahead will read is fetched
// early, in stages, each from what the stage before brought in.
void Prefetch(const Layout& lay, const std::vector<double>& xs, const std::vector<double>& ys,
              const std::optional<FarField>& far, const std::vector<int>& order, std::size_t step) {
    // The distances must fall from stage to stage. The node at step 12 has its body fetched at
    // step 0, its links at step 4 and its neighbours' positions at step 8, each stage reading what
    // the one before asked for.
    constexpr std::size_t kBody = 12;
    constexpr std::size_t kLinks = 8;
    constexpr std::size_t kNeighbours = 4;
    if (step + kBody < order.size()) {
        const auto i = static_cast<std::size_t>(order[step + kBody]);
        __builtin_prefetch(&lay.bodies[i]);
        __builtin_prefetch(&lay.start[i]);
        if (far) far->Prefetch(i);
    }
    if (step + kLinks < order.size()) {
        const auto i = static_cast<std::size_t>(order[step + kLinks]);
        __builtin_prefetch(lay.adjacency.data() + lay.start[i]);
        if (far) far->PrefetchCell(i);
    }
    if (step + kNeighbours < order.size()) {
        const auto i = static_cast<std::size_t>(order[step + kNeighbours]);
        for (int k = lay.start[i]; k < lay.start[i + 1]; ++k) {
            const auto j = static_cast<std::size_t>(lay.adjacency[static_cast<std::size_t>(k)]);
            __builtin_prefetch(&xs[j]);
            __builtin_prefetch(&ys[j]);
        }
    }
}

// Places the nodes at random, then moves them one at a time until they have cooled. Needs at least
// two nodes: from there on r is 1 or more, and the modulus below is not 0.
void RunPasses(Layout& lay) {
    std::vector<Body>& bodies = lay.bodies;
    const i64 n = static_cast<i64>(bodies.size());
    // The starting square grows with the root of the node count: 200 nodes give r = 10 and
    // coordinates below 1280.
    const i64 r = static_cast<i64>(std::floor(std::sqrt(n * 0.5)));
    for (Body& b : bodies) {
        b.x = LayoutRand() % (128 * r);
        b.y = LayoutRand() % (128 * r);
        lay.sumX += b.x;
        lay.sumY += b.y;
    }
    // The share of its temperature a node loses per unbalanced turn: 0.001 with 100 nodes.
    const double sigma = 0.1 / static_cast<double>(n);
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::optional<FarField> far;
    // Left empty for small graphs; the tests of far below choose between the two ways to compute
    // repulsion.
    if (n > kExactGeneralLayoutLimit) far.emplace(bodies.size());
    // The positions again as floating point, side by side, for the repulsion.
    std::vector<double> xs(static_cast<std::size_t>(n));
    std::vector<double> ys(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        xs[i] = static_cast<double>(bodies[i].x);
        ys[i] = static_cast<double>(bodies[i].y);
    }

    i64 average = kStartTemperature;
    int pass = 0;
    for (; average > 10 && pass < kMaxPasses; ++pass) {
        // Only swaps, so order stays a permutation and a pass visits each node once. It carries on
        // from the order of the pass before.
        for (i64 p = n - 1; p >= 2; --p)
            std::swap(order[static_cast<std::size_t>(p)],
                      order[static_cast<std::size_t>(LayoutRand() % n)]);
        // Has to come before the first AddRepulsion of the pass, and takes the positions the last
        // pass left.
        if (far) far->Rebuild(xs, ys);
        for (std::size_t step = 0; step < order.size(); ++step) {
            Prefetch(lay, xs, ys, far, order, step);
            const int i = order[step];
            Body& b = bodies[static_cast<std::size_t>(i)];
            // Gravity grows with the degree. With degree 4, phi is 3; a barycentre 500 away gives
            // 500 / 16 = 31, times 3 = 93. Closer than 16 along an axis it gives nothing there.
            const i64 phi = b.degree / 2 + 1;
            i64 ix = ((lay.sumX / n - b.x) / 16) * phi + (LayoutRand() % 64 - 32);
            i64 iy = ((lay.sumY / n - b.y) / 16) * phi + (LayoutRand() % 64 - 32);
            // In the exact branch xs and ys include the node itself, which adds nothing because
            // its dx is 0.
            if (far)
                far->AddRepulsion(static_cast<std::size_t>(i), b.x, b.y, &ix, &iy);
            else
                AddPushes(b.x, b.y, xs, ys, &ix, &iy);
            // At least 16384, so never a division by zero; more links make each one pull less.
            const i64 pull = (b.degree + 1) * 16384;
            for (int k = lay.start[i]; k < lay.start[i + 1]; ++k) {
                const auto j = static_cast<std::size_t>(lay.adjacency[k]);
                // Neighbours that have moved earlier in this pass are seen at their new place.
                // Only b is pulled here; the neighbour answers in its own turn, if its list holds
                // b.
                const i64 dx = b.x - static_cast<i64>(xs[j]);
                const i64 dy = b.y - static_cast<i64>(ys[j]);
                const i64 d2 = dx * dx + dy * dy;
                ix -= Pull(d2, dx, pull);
                iy -= Pull(d2, dy, pull);
            }

            const i64 len = Length(ix, iy);
            // Without a direction there is no step: position, temperature and previous step stay
            // as they are.
            if (len == 0) continue;
            // The impulse gives only the direction, the temperature the distance. An impulse of
            // (300, 400) at temperature 128 has length 500 and gives the step (76, 102).
            const i64 sx = Quotient(b.temperature * ix, len);
            const i64 sy = Quotient(b.temperature * iy, len);
            b.x += sx;
            b.y += sy;
            // The bodies, the sums, xs and ys, and the far field hold the same positions and must
            // change together, before the next node reads them.
            lay.sumX += sx;
            lay.sumY += sy;
            xs[static_cast<std::size_t>(i)] = static_cast<double>(b.x);
            ys[static_cast<std::size_t>(i)] = static_cast<double>(b.y);
            if (far)
                far->Moved(static_cast<std::size_t>(i), xs[static_cast<std::size_t>(i)],
                           ys[static_cast<std::size_t>(i)]);
            const i64 a = Length(b.px, b.py);
            const i64 c = Length(sx, sy);
            // Skipped for a first step or one truncated to nothing, where the quotients would
            // divide by zero.
            if (a * c != 0) {
                const double cosine =
                    static_cast<double>(b.px * sx + b.py * sy) / static_cast<double>(a * c);
                const double sine =
                    static_cast<double>(b.py * sx - b.px * sy) / static_cast<double>(a * c);
                // A sine of exactly 0 counts to the negative side.
                b.skew += sine > 0 ? sigma : -sigma;
                // Going on in nearly the same direction warms the node, turning back cools it: at
                // 100, a cosine of 0.95 gives 103 and one of -1 gives 96.
                if (std::abs(cosine) > 0.9)
                    b.temperature = static_cast<i64>(std::floor(b.temperature + 4 * cosine));
            }
            // Rounding down makes even a small skew count: 128 * 0.999 is 127.87 and becomes 127.
            b.temperature = static_cast<i64>(std::floor((1 - std::abs(b.skew)) * b.temperature));
            b.temperature = std::min(b.temperature, kStartTemperature);
            b.px = sx;
            b.py = sy;
        }
        i64 total = 0;
        for (const Body& b : bodies)
            total += b.temperature;
        average = total / n;
    }
    g_lastPasses = pass;
}

// Maps the positions into the rectangle with its margins; an axis without spread goes to
// its middle.
void MapAndMove(const std::vector<Body>& bodies, const std::vector<i64>& xs,
                const std::vector<i64>& ys, const LayoutRect& r) {
    const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
    const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
    const double spanX = static_cast<double>(*maxX - *minX);
    const double spanY = static_cast<double>(*maxY - *minY);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The smallest coordinate lands at 0.05 of the width, the largest at 0.95. In a span of
        // 200, an offset of 50 gives 0.25 * 0.9 + 0.05 = 0.275.
        const double fx = spanX > 0 ? (xs[i] - *minX) / spanX * 0.9 + 0.05 : 0.5;
        const double fy = spanY > 0 ? (ys[i] - *minY) / spanY * 0.9 + 0.05 : 0.5;
        MoveNodeTo(bodies[i].node, fx * r.Width() + r.xmin, fy * r.Height() + r.ymin);
    }
}

} // namespace

int LastGeneralLayoutPasses() {
    return g_lastPasses;
}

} // namespace vesk::layout

using namespace vesk;
using namespace vesk::layout;

extern "C" VESK_API void FTkApplyGeneralLayout(double xmin, double xmax, double ymin, double ymax,
                                               FObjectList* links, void* root) {
    RunExport(u"FTkApplyGeneralLayout", [&](CallFrame&) {
        const MoveBatch batch;
        const LayoutRect rect{xmin, xmax, ymin, ymax};
        const LinkTree t = BuildLinkTree(ListValues(links));
        if (t.nodes.empty()) return;
        // Kept away from RunPasses, whose starting square would have no size with one node.
        if (t.nodes.size() == 1) {
            // Nothing to spread: the one node goes to the centre.
            if (root == nullptr || root == t.nodes[0].node)
                MoveNodeTo(t.nodes[0].node, (xmin + xmax) / 2, (ymin + ymax) / 2);
            return;
        }
        Layout lay = BuildBodies(t);
        RunPasses(lay);
        const std::size_t n = lay.bodies.size();
        std::vector<i64> xs(n), ys(n);
        for (std::size_t i = 0; i < n; ++i) {
            xs[i] = lay.bodies[i].x;
            ys[i] = lay.bodies[i].y;
        }
        if (root != nullptr) {
            const int found = t.index.Find(static_cast<const Record*>(root));
            // Returns before MapAndMove, so with a root that is not among the nodes, or one that
            // sits on the barycentre, no node is moved.
            if (found == -1) return;
            // Find gives the tree's index; BuildBodies reversed the order.
            const Body& rb = lay.bodies[n - 1 - static_cast<std::size_t>(found)];
            const i64 bx = lay.sumX / static_cast<i64>(n);
            const i64 by = lay.sumY / static_cast<i64>(n);
            const i64 len = Length(rb.x - bx, rb.y - by);
            if (len == 0) return;
            // (u, v) is the rotation that brings the root to the barycentre's x, at a larger y. A
            // root offset of (300, 400) has length 500, u = 0.8 and v = -0.6, and turns into (0,
            // 500).
            const double u = static_cast<double>(rb.y - by) / len;
            const double v = static_cast<double>(bx - rb.x) / len;
            for (std::size_t i = 0; i < n; ++i) {
                // Read from the bodies, not from xs and ys, which this loop overwrites.
                const double dx = static_cast<double>(lay.bodies[i].x - bx);
                const double dy = static_cast<double>(lay.bodies[i].y - by);
                xs[i] = static_cast<i64>(std::floor(bx + u * dx + v * dy));
                ys[i] = static_cast<i64>(std::floor(by - v * dx + u * dy));
            }
        }
        MapAndMove(lay.bodies, xs, ys, rect);
    });
}
