#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "layout/general_repulsion.h"

namespace vesk::layout {
namespace {

using i64 = std::int64_t;

struct Sum {
    i64 x = 0;
    i64 y = 0;
};

Sum Reference(i64 x, i64 y, const std::vector<double>& xs, const std::vector<double>& ys) {
    Sum s;
    for (std::size_t j = 0; j < xs.size(); ++j) {
        const i64 dx = x - static_cast<i64>(xs[j]);
        const i64 dy = y - static_cast<i64>(ys[j]);
        if (dx == 0 || dy == 0) continue;
        s.x += dx * 16384 / (dx * dx + dy * dy);
        s.y += dy * 16384 / (dx * dx + dy * dy);
    }
    return s;
}

using Pushes = void (*)(i64, i64, std::span<const double>, std::span<const double>, i64*, i64*);

// Both ways give the integer quotients, for near nodes (large quotients) and far ones (the
// quotients near 1 and 0), and nodes sharing an x or a y push nothing.
TEST(GeneralRepulsionTest, GivesTheIntegerQuotientsAtEverySpread) {
    std::mt19937_64 random(11);
    for (const Pushes pushes : {&AddPushes, &AddPushesInIntegers})
        for (const i64 spread : {i64{3}, i64{200}, i64{40000}, i64{1} << 24, i64{1} << 30}) {
            SCOPED_TRACE(spread);
            std::uniform_int_distribution<i64> at(-spread, spread);
            std::vector<double> xs, ys;
            for (int j = 0; j < 3001; ++j) {
                xs.push_back(static_cast<double>(at(random)));
                ys.push_back(static_cast<double>(at(random)));
            }
            // Some on the node's own x or y, one on the node itself, and the far corners.
            for (std::size_t j = 0; j < 40; ++j)
                xs[j] = 7;
            for (std::size_t j = 40; j < 80; ++j)
                ys[j] = -5;
            xs[80] = 7;
            ys[80] = -5;
            xs[81] = ys[81] = static_cast<double>(-spread);
            xs[82] = ys[82] = static_cast<double>(spread);
            for (const auto& [x, y] : {std::pair<i64, i64>{7, -5}, {spread, -spread}}) {
                const Sum want = Reference(x, y, xs, ys);
                i64 ix = 1;
                i64 iy = -1;
                pushes(x, y, xs, ys, &ix, &iy);
                EXPECT_EQ(ix - 1, want.x);
                EXPECT_EQ(iy + 1, want.y);
            }
        }
}

// Quotients truncate toward zero: (3, -1) pushes by 49152 / 10 and -16384 / 10, the corner
// by -2^28 / 2^29 = -0.5, which is 0, not -1; a node on the x axis pushes nothing.
TEST(GeneralRepulsionTest, TruncatesTowardZero) {
    const std::vector<double> xs{3, -3, 0, 16384};
    const std::vector<double> ys{0, 1, 0, 16384};
    for (const Pushes pushes : {&AddPushes, &AddPushesInIntegers}) {
        i64 ix = 0;
        i64 iy = 0;
        pushes(0, 0, xs, ys, &ix, &iy);
        EXPECT_EQ(ix, 4915);
        EXPECT_EQ(iy, -1638);
    }
}

} // namespace
} // namespace vesk::layout
