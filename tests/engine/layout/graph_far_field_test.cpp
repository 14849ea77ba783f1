#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "layout/general_far_field.h"
#include "layout/general_repulsion.h"

namespace vesk::layout {
namespace {

using i64 = std::int64_t;

// How far the grid's repulsion is from every pair worked out, relative to its size, over all
// nodes.
double RelativeError(const FarField& far, const std::vector<double>& xs,
                     const std::vector<double>& ys) {
    double error = 0;
    double size = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const auto x = static_cast<i64>(xs[i]);
        const auto y = static_cast<i64>(ys[i]);
        i64 ex = 0, ey = 0, ax = 0, ay = 0;
        AddPushesInIntegers(x, y, xs, ys, &ex, &ey);
        far.AddRepulsion(i, x, y, &ax, &ay);
        error += std::hypot(static_cast<double>(ax - ex), static_cast<double>(ay - ey));
        size += std::hypot(static_cast<double>(ex), static_cast<double>(ey));
    }
    return error / size;
}

// Clusters over a thin background, as a layout has, dense and about as spread as a layout
// of that many nodes; then every node moves as far as a pass may take it. The far field's
// change across a cell, the nodes' offsets in their cells and the moves all count: leaving
// any of them out takes the error over these bounds.
TEST(GeneralFarFieldTest, ComesCloseToEveryPairWorkedOut) {
    for (const int spread : {3000, 20000}) {
        SCOPED_TRACE(spread);
        std::mt19937 random(5);
        std::normal_distribution<double> around(0, spread / 20.0);
        std::uniform_int_distribution<int> at(0, spread);
        std::uniform_int_distribution<int> step(-100, 100);
        std::vector<double> xs, ys;
        for (std::size_t i = 0; i < 3000; ++i) {
            const bool background = i % 4 == 0;
            xs.push_back(background ? at(random) : std::round(xs[i - i % 4] + around(random)));
            ys.push_back(background ? at(random) : std::round(ys[i - i % 4] + around(random)));
        }
        FarField far(xs.size());
        far.Rebuild(xs, ys);
        EXPECT_LT(RelativeError(far, xs, ys), 0.055);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            xs[i] += step(random);
            ys[i] += step(random);
            far.Moved(i, xs[i], ys[i]);
        }
        // The near nodes push from where they are now.
        EXPECT_LT(RelativeError(far, xs, ys), 0.07);
    }
}

} // namespace
} // namespace vesk::layout
