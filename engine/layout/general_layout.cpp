// FTkApplyGeneralLayout: a force-directed layout with a temperature per node, in integer
// coordinates: gravity towards the barycentre, repulsion between nodes, attraction along
// links; oscillating and rotating nodes cool down. The result is scaled into the rectangle,
// optionally turned so that a root lies straight above the barycentre.
#include "layout/general_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "layout/layout_common.h"
#include "layout/layout_random.h"
#include "layout/link_tree.h"
#include "store/call_frame.h"
#include "vesk/vesk.h"

namespace vesk::layout {
namespace {

using i64 = std::int64_t;

constexpr int kMaxPasses = 100000;
int g_lastPasses = 0;
constexpr i64 kStartTemperature = 128;

struct Body {
    Record* node;
    i64 x = 0;
    i64 y = 0;
    i64 px = 0; // previous step
    i64 py = 0;
    i64 temperature = kStartTemperature;
    double skew = 0;
    i64 degree = 0;
};

// The whole part of the length of (x, y), squared in floating point so that nothing wraps.
i64 Length(i64 x, i64 y) {
    const double dx = static_cast<double>(x);
    const double dy = static_cast<double>(y);
    return static_cast<i64>(std::floor(std::sqrt(dx * dx + dy * dy)));
}

// (d * 16384) / d2 truncated, in 32 bits while the numbers fit: the same quotient, faster.
inline i64 Push(i64 d, i64 d2) {
    constexpr i64 kSmall = i64{1} << 17;
    if (d2 <= INT32_MAX && d < kSmall && d > -kSmall)
        return static_cast<std::int32_t>(d * 16384) / static_cast<std::int32_t>(d2);
    return d * 16384 / d2;
}

// d2 * d / pull, in integers while the product fits, else in floating point.
i64 Pull(i64 d2, i64 d, i64 pull) {
    constexpr i64 kFits = i64{1} << 31;
    if (d2 < kFits && d < kFits && d > -kFits) return d2 * d / pull;
    return static_cast<i64>(static_cast<double>(d2) * static_cast<double>(d) / pull);
}

// The repulsion for large graphs: a pyramid of square grids over the bounding box of the
// pass's start, each cell holding the count and coordinate sums of its nodes at the start of
// the pass, and the finest cells holding their nodes, kept up to date as nodes move. Nodes in the 3
// x 3 finest cells around a node push it exactly; farther cells push it by their centre of mass,
// the far field being worked out once a pass at the centre of each finest cell. Nodes outside the
// box count in the border cells.
class FarField {
  public:
    FarField(std::vector<Body>& bodies) : bodies_(bodies) {
        // About two nodes to a finest cell.
        const double side = std::sqrt(static_cast<double>(bodies.size()) / 2);
        levels_ = std::max(2, static_cast<int>(std::round(std::log2(std::max(side, 2.0)))));
        grid_ = 1 << levels_;
        for (int l = 0; l <= levels_; ++l) {
            const std::size_t cells = static_cast<std::size_t>(1) << (2 * l);
            count_.emplace_back(cells);
            sumX_.emplace_back(cells);
            sumY_.emplace_back(cells);
        }
        head_.resize(static_cast<std::size_t>(grid_) * grid_);
        next_.resize(bodies.size());
        prev_.resize(bodies.size());
        cell_.resize(bodies.size());
    }

    // Refits the grid to where the nodes are now.
    void Rebuild() {
        i64 minX = bodies_[0].x, maxX = minX, minY = bodies_[0].y, maxY = minY;
        for (const Body& b : bodies_) {
            minX = std::min(minX, b.x);
            maxX = std::max(maxX, b.x);
            minY = std::min(minY, b.y);
            maxY = std::max(maxY, b.y);
        }
        originX_ = minX;
        originY_ = minY;
        span_ = static_cast<double>(std::max(maxX - minX, maxY - minY) + 1);
        for (int l = 0; l <= levels_; ++l) {
            std::fill(count_[l].begin(), count_[l].end(), 0);
            std::fill(sumX_[l].begin(), sumX_[l].end(), 0);
            std::fill(sumY_[l].begin(), sumY_[l].end(), 0);
        }
        std::fill(head_.begin(), head_.end(), -1);
        for (int i = 0; i < static_cast<int>(bodies_.size()); ++i) {
            cell_[i] = CellOf(bodies_[i]);
            Link(i);
            Account(cell_[i], 1, bodies_[i].x, bodies_[i].y);
        }
        FarFieldAtCells();
    }

    // Repulsion on node i from the nodes near it, exactly, and from farther cells by their
    // centre of mass.
    void Repulsion(int i, i64* ix, i64* iy) const {
        const Body& b = bodies_[i];
        const int ci = cell_[i] % grid_;
        const int cj = cell_[i] / grid_;
        double fx = farX_[static_cast<std::size_t>(cell_[i])];
        double fy = farY_[static_cast<std::size_t>(cell_[i])];
        for (int q = std::max(0, cj - 1); q <= std::min(grid_ - 1, cj + 1); ++q)
            for (int p = std::max(0, ci - 1); p <= std::min(grid_ - 1, ci + 1); ++p)
                for (int j = head_[static_cast<std::size_t>(q) * grid_ + p]; j != -1;
                     j = next_[j]) {
                    const double dx = static_cast<double>(b.x - bodies_[j].x);
                    const double dy = static_cast<double>(b.y - bodies_[j].y);
                    if (dx == 0 || dy == 0) continue;
                    const double push = 16384 / (dx * dx + dy * dy);
                    fx += dx * push;
                    fy += dy * push;
                }
        *ix += static_cast<i64>(fx);
        *iy += static_cast<i64>(fy);
    }

    // Node i has moved: it changes bucket when it leaves its cell. The cell sums are made
    // again with the far field at the next pass.
    void Moved(int i) {
        const int now = CellOf(bodies_[i]);
        if (now == cell_[i]) return;
        Unlink(i);
        cell_[i] = now;
        Link(i);
    }

  private:
    // The far field at the centre of every cell, level by level: a cell takes its parent's
    // and adds the push of the cells that are not next to it but whose parents are next to
    // its parent. The finest level's values serve the nodes for the whole pass.
    void FarFieldAtCells() {
        std::vector<double> parentX{0}, parentY{0};
        for (int l = 1; l <= levels_; ++l) {
            const int size = 1 << l;
            const std::size_t cells = static_cast<std::size_t>(size) * size;
            centreX_.assign(cells, 0);
            centreY_.assign(cells, 0);
            for (std::size_t k = 0; k < cells; ++k)
                if (const i64 n = count_[l][k]) {
                    centreX_[k] = static_cast<double>(sumX_[l][k]) / n;
                    centreY_[k] = static_cast<double>(sumY_[l][k]) / n;
                }
            std::vector<double> fieldX(cells), fieldY(cells);
            const double width = span_ / size;
            for (int c = 0; c < size; ++c)
                for (int a = 0; a < size; ++a) {
                    const std::size_t k = static_cast<std::size_t>(c) * size + a;
                    const std::size_t up =
                        static_cast<std::size_t>(c >> 1) * (size >> 1) + (a >> 1);
                    double fx = parentX[up];
                    double fy = parentY[up];
                    const double x = originX_ + (a + 0.5) * width;
                    const double y = originY_ + (c + 0.5) * width;
                    const int x0 = std::max(0, ((a >> 1) - 1) * 2);
                    const int x1 = std::min(size - 1, ((a >> 1) + 1) * 2 + 1);
                    const int y0 = std::max(0, ((c >> 1) - 1) * 2);
                    const int y1 = std::min(size - 1, ((c >> 1) + 1) * 2 + 1);
                    for (int q = y0; q <= y1; ++q)
                        for (int p = x0; p <= x1; ++p) {
                            if (std::abs(p - a) <= 1 && std::abs(q - c) <= 1) continue;
                            const std::size_t j = static_cast<std::size_t>(q) * size + p;
                            const i64 n = count_[l][j];
                            if (n == 0) continue;
                            const double dx = x - centreX_[j];
                            const double dy = y - centreY_[j];
                            const double d2 = dx * dx + dy * dy;
                            if (d2 == 0) continue;
                            const double push = static_cast<double>(n) * 16384 / d2;
                            fx += dx * push;
                            fy += dy * push;
                        }
                    fieldX[k] = fx;
                    fieldY[k] = fy;
                }
            parentX.swap(fieldX);
            parentY.swap(fieldY);
        }
        farX_.swap(parentX);
        farY_.swap(parentY);
    }

    int CellOf(const Body& b) const {
        auto axis = [&](i64 v, i64 origin) {
            const int c = static_cast<int>(std::floor((v - origin) * grid_ / span_));
            return std::clamp(c, 0, grid_ - 1);
        };
        return axis(b.y, originY_) * grid_ + axis(b.x, originX_);
    }
    void Account(int cell, int count, i64 x, i64 y) {
        const int ci = cell % grid_;
        const int cj = cell / grid_;
        for (int l = 0; l <= levels_; ++l) {
            const int shift = levels_ - l;
            const std::size_t k = static_cast<std::size_t>(cj >> shift) * (1u << l) + (ci >> shift);
            count_[l][k] += count;
            sumX_[l][k] += x;
            sumY_[l][k] += y;
        }
    }
    void Link(int i) {
        int& h = head_[static_cast<std::size_t>(cell_[i])];
        prev_[i] = -1;
        next_[i] = h;
        if (h != -1) prev_[h] = i;
        h = i;
    }
    void Unlink(int i) {
        if (prev_[i] != -1)
            next_[prev_[i]] = next_[i];
        else
            head_[static_cast<std::size_t>(cell_[i])] = next_[i];
        if (next_[i] != -1) prev_[next_[i]] = prev_[i];
    }

    std::vector<Body>& bodies_;
    int levels_ = 2;
    int grid_ = 4;
    i64 originX_ = 0;
    i64 originY_ = 0;
    double span_ = 1;
    std::vector<std::vector<i64>> count_, sumX_, sumY_;
    std::vector<int> head_, next_, prev_, cell_;
    std::vector<double> farX_, farY_, centreX_, centreY_;
};

struct Layout {
    std::vector<Body> bodies;
    std::vector<int> adjacency; // children, then origins, per node
    std::vector<int> start;
    i64 sumX = 0;
    i64 sumY = 0;
};

Layout BuildBodies(const LinkTree& t) {
    Layout lay;
    const int n = static_cast<int>(t.nodes.size());
    // The node list holds the newest node first.
    auto at = [n](int met) { return n - 1 - met; };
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
        lay.bodies[i].degree = static_cast<i64>(children[i].size() + origins[i].size());
        lay.start[i] = static_cast<int>(lay.adjacency.size());
        lay.adjacency.insert(lay.adjacency.end(), children[i].begin(), children[i].end());
        lay.adjacency.insert(lay.adjacency.end(), origins[i].begin(), origins[i].end());
    }
    lay.start[n] = static_cast<int>(lay.adjacency.size());
    return lay;
}

void RunPasses(Layout& lay) {
    std::vector<Body>& bodies = lay.bodies;
    const i64 n = static_cast<i64>(bodies.size());
    const i64 r = static_cast<i64>(std::floor(std::sqrt(n * 0.5)));
    for (Body& b : bodies) {
        b.x = LayoutRand() % (128 * r);
        b.y = LayoutRand() % (128 * r);
        lay.sumX += b.x;
        lay.sumY += b.y;
    }
    const double sigma = 0.1 / static_cast<double>(n);
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    const bool exact = n <= kExactGeneralLayoutLimit;
    FarField far(bodies);

    i64 average = kStartTemperature;
    int pass = 0;
    for (; average > 10 && pass < kMaxPasses; ++pass) {
        for (i64 p = n - 1; p >= 2; --p)
            std::swap(order[static_cast<std::size_t>(p)],
                      order[static_cast<std::size_t>(LayoutRand() % n)]);
        if (!exact) far.Rebuild();
        for (int i : order) {
            Body& b = bodies[static_cast<std::size_t>(i)];
            const i64 phi = b.degree / 2 + 1;
            i64 ix = ((lay.sumX / n - b.x) / 16) * phi + (LayoutRand() % 64 - 32);
            i64 iy = ((lay.sumY / n - b.y) / 16) * phi + (LayoutRand() % 64 - 32);
            if (exact) {
                for (const Body& o : bodies) {
                    const i64 dx = b.x - o.x;
                    const i64 dy = b.y - o.y;
                    if (dx == 0 || dy == 0) continue;
                    const i64 d2 = dx * dx + dy * dy;
                    ix += Push(dx, d2);
                    iy += Push(dy, d2);
                }
            } else {
                far.Repulsion(i, &ix, &iy);
            }
            const i64 pull = (b.degree + 1) * 16384;
            for (int k = lay.start[i]; k < lay.start[i + 1]; ++k) {
                const Body& o = bodies[static_cast<std::size_t>(lay.adjacency[k])];
                const i64 dx = b.x - o.x;
                const i64 dy = b.y - o.y;
                const i64 d2 = dx * dx + dy * dy;
                ix -= Pull(d2, dx, pull);
                iy -= Pull(d2, dy, pull);
            }

            const i64 len = Length(ix, iy);
            if (len == 0) continue;
            const i64 sx = b.temperature * ix / len;
            const i64 sy = b.temperature * iy / len;
            b.x += sx;
            b.y += sy;
            lay.sumX += sx;
            lay.sumY += sy;
            if (!exact) far.Moved(i);
            const i64 a = Length(b.px, b.py);
            const i64 c = Length(sx, sy);
            if (a * c != 0) {
                const double cosine =
                    static_cast<double>(b.px * sx + b.py * sy) / static_cast<double>(a * c);
                const double sine =
                    static_cast<double>(b.py * sx - b.px * sy) / static_cast<double>(a * c);
                b.skew += sine > 0 ? sigma : -sigma;
                if (std::abs(cosine) > 0.9)
                    b.temperature = static_cast<i64>(std::floor(b.temperature + 4 * cosine));
            }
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
            const auto found = t.index.find(static_cast<const Record*>(root));
            if (found == t.index.end()) return;
            const Body& rb = lay.bodies[n - 1 - static_cast<std::size_t>(found->second)];
            const i64 bx = lay.sumX / static_cast<i64>(n);
            const i64 by = lay.sumY / static_cast<i64>(n);
            const i64 len = Length(rb.x - bx, rb.y - by);
            if (len == 0) return;
            const double u = static_cast<double>(rb.y - by) / len;
            const double v = static_cast<double>(bx - rb.x) / len;
            for (std::size_t i = 0; i < n; ++i) {
                const double dx = static_cast<double>(lay.bodies[i].x - bx);
                const double dy = static_cast<double>(lay.bodies[i].y - by);
                xs[i] = static_cast<i64>(std::floor(bx + u * dx + v * dy));
                ys[i] = static_cast<i64>(std::floor(by - v * dx + u * dy));
            }
        }
        MapAndMove(lay.bodies, xs, ys, rect);
    });
}
