#include "layout/general_far_field.h"

#include <algorithm>
#include <cmath>

#include "layout/general_repulsion.h"

namespace vesk::layout {

using i64 = std::int64_t;

FarField::FarField(std::size_t count) {
    // About two nodes to a finest cell.
    const double side = std::sqrt(static_cast<double>(count) / 2);
    const int depth = std::max(2, static_cast<int>(std::round(std::log2(std::max(side, 2.0)))));
    grid_ = 1 << depth;
    for (int l = 0; l <= depth; ++l) {
        Level level;
        level.size = 1 << l;
        const std::size_t cells = static_cast<std::size_t>(level.size) * level.size;
        level.count.resize(cells);
        level.sumX.resize(cells);
        level.sumY.resize(cells);
        level.dipoleX.resize(cells);
        level.dipoleY.resize(cells);
        levels_.push_back(std::move(level));
    }
    const std::size_t cells = static_cast<std::size_t>(grid_) * grid_;
    cellStart_.resize(cells + 1);
    cursor_.resize(cells);
    fields_.resize(cells);
    parents_.resize(cells);
    cell_.resize(count);
    slot_.resize(count);
    xs_.resize(count);
    ys_.resize(count);
}

void FarField::Rebuild(std::span<const double> xs, std::span<const double> ys) {
    const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
    const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
    originX_ = *minX;
    originY_ = *minY;
    width_ = (std::max(*maxX - *minX, *maxY - *minY) + 1) / grid_;
    // The nodes sorted by cell, so that a row of three cells is one run.
    std::fill(cellStart_.begin(), cellStart_.end(), 0);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        cell_[i] = CellOf(xs[i], ys[i]);
        ++cellStart_[static_cast<std::size_t>(cell_[i]) + 1];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    std::copy(cellStart_.begin(), cellStart_.end() - 1, cursor_.begin());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const std::int32_t s = cursor_[static_cast<std::size_t>(cell_[i])]++;
        slot_[i] = s;
        xs_[static_cast<std::size_t>(s)] = xs[i];
        ys_[static_cast<std::size_t>(s)] = ys[i];
    }
    SumLevels();
    FieldsAtCells();
}

void FarField::AddRepulsion(std::size_t i, i64 x, i64 y, i64* ix, i64* iy) const {
    const int cell = cell_[i];
    const int a = cell % grid_;
    const int c = cell / grid_;
    const Field& f = fields_[static_cast<std::size_t>(cell)];
    const double ox = static_cast<double>(x) - (originX_ + (a + 0.5) * width_);
    const double oy = static_cast<double>(y) - (originY_ + (c + 0.5) * width_);
    *ix += static_cast<i64>(f.x + f.xx * ox + f.xy * oy);
    *iy += static_cast<i64>(f.y + f.yx * ox + f.yy * oy);
    const int a0 = std::max(0, a - 1);
    const int a1 = std::min(grid_ - 1, a + 1);
    for (int q = std::max(0, c - 1); q <= std::min(grid_ - 1, c + 1); ++q) {
        const std::size_t begin = static_cast<std::size_t>(cellStart_[q * grid_ + a0]);
        const std::size_t end = static_cast<std::size_t>(cellStart_[q * grid_ + a1 + 1]);
        AddPushes(x, y, std::span(xs_).subspan(begin, end - begin),
                  std::span(ys_).subspan(begin, end - begin), ix, iy);
    }
}

int FarField::CellOf(double x, double y) const {
    auto axis = [&](double v, double origin) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / width_)), 0, grid_ - 1);
    };
    return axis(y, originY_) * grid_ + axis(x, originX_);
}

// Counts and coordinate sums of every cell, the finest from its nodes, each coarser one from
// its four quarters.
void FarField::SumLevels() {
    Level& finest = levels_.back();
    for (std::size_t k = 0; k < finest.count.size(); ++k) {
        const auto begin = static_cast<std::size_t>(cellStart_[k]);
        const auto end = static_cast<std::size_t>(cellStart_[k + 1]);
        finest.count[k] = static_cast<std::int32_t>(end - begin);
        double sx = 0;
        double sy = 0;
        for (std::size_t s = begin; s < end; ++s) {
            sx += xs_[s];
            sy += ys_[s];
        }
        finest.sumX[k] = sx;
        finest.sumY[k] = sy;
    }
    for (std::size_t l = levels_.size() - 1; l-- > 0;) {
        Level& up = levels_[l];
        const Level& down = levels_[l + 1];
        std::fill(up.count.begin(), up.count.end(), 0);
        std::fill(up.sumX.begin(), up.sumX.end(), 0);
        std::fill(up.sumY.begin(), up.sumY.end(), 0);
        for (int c = 0; c < down.size; ++c)
            for (int a = 0; a < down.size; ++a) {
                const std::size_t k = static_cast<std::size_t>(c) * down.size + a;
                const std::size_t u = static_cast<std::size_t>(c >> 1) * up.size + (a >> 1);
                up.count[u] += down.count[k];
                up.sumX[u] += down.sumX[k];
                up.sumY[u] += down.sumY[k];
            }
    }
    for (Level& level : levels_) {
        const double width = width_ * (grid_ / level.size);
        for (int c = 0; c < level.size; ++c)
            for (int a = 0; a < level.size; ++a) {
                const std::size_t k = static_cast<std::size_t>(c) * level.size + a;
                const double n = level.count[k];
                level.dipoleX[k] = level.sumX[k] - n * (originX_ + (a + 0.5) * width);
                level.dipoleY[k] = level.sumY[k] - n * (originY_ + (c + 0.5) * width);
            }
    }
}

// Each node's push is truncated to whole units: the nodes of a cell, spread over a range of
// quotients, lose about half a unit each, and those too far to push by a whole unit push by
// nothing, so that the layout spreads as far as with every pair worked out. A node off the
// source cell's centre by e pushes by about the push from the centre less its change along e.
void FarField::FillKernel(double width, Kernel* kernel) {
    constexpr double kLoss = 0.5;
    for (int oy = -3; oy <= 3; ++oy)
        for (int ox = -3; ox <= 3; ++ox) {
            Field& k =
                (*kernel)[static_cast<std::size_t>(oy + 3)][static_cast<std::size_t>(ox + 3)];
            k = Field{};
            if (ox == 0 && oy == 0) continue;
            // From the source's centre to the target's.
            const double dx = -ox * width;
            const double dy = -oy * width;
            const double inverse = 1 / (dx * dx + dy * dy);
            const double g = 16384 * inverse;
            const double vx = dx * g;
            const double vy = dy * g;
            const double dxx = g * (dy * dy - dx * dx) * inverse;
            const double dxy = -2 * g * dx * dy * inverse;
            if (std::abs(vx) > kLoss) {
                k.x = vx > 0 ? vx - kLoss : vx + kLoss;
                k.xx = dxx;
                k.xy = dxy;
            }
            if (std::abs(vy) > kLoss) {
                k.y = vy > 0 ? vy - kLoss : vy + kLoss;
                k.yx = dxy;
                k.yy = -dxx;
            }
        }
}

// The far field near the centre of every cell that holds nodes, level by level: a cell takes
// its parent's, moved to its own centre, and adds the push of the cells that are not next to
// it but whose parents are next to its parent. Those are at least a cell's width away, so that
// their nodes push much as from the cell's centre.
void FarField::FieldsAtCells() {
    Kernel kernel;
    fields_[0] = Field{};
    for (std::size_t l = 1; l < levels_.size(); ++l) {
        std::swap(fields_, parents_);
        const Level& level = levels_[l];
        const int size = level.size;
        const double width = width_ * (grid_ / size);
        FillKernel(width, &kernel);
        for (int c = 0; c < size; ++c)
            for (int a = 0; a < size; ++a) {
                const std::size_t k = static_cast<std::size_t>(c) * size + a;
                if (level.count[k] == 0) continue;
                const Field& up =
                    parents_[static_cast<std::size_t>(c >> 1) * (size >> 1) + (a >> 1)];
                // From the parent's centre to this one's.
                const double ox = ((a & 1) - 0.5) * width;
                const double oy = ((c & 1) - 0.5) * width;
                Field f = up;
                f.x += up.xx * ox + up.xy * oy;
                f.y += up.yx * ox + up.yy * oy;
                const int x0 = std::max(0, ((a >> 1) - 1) * 2);
                const int x1 = std::min(size - 1, ((a >> 1) + 1) * 2 + 1);
                const int y0 = std::max(0, ((c >> 1) - 1) * 2);
                const int y1 = std::min(size - 1, ((c >> 1) + 1) * 2 + 1);
                for (int q = y0; q <= y1; ++q) {
                    const auto& row = kernel[static_cast<std::size_t>(q - c + 3)];
                    const bool nearRow = std::abs(q - c) <= 1;
                    for (int p = x0; p <= x1; ++p) {
                        if (nearRow && std::abs(p - a) <= 1) continue;
                        const std::size_t j = static_cast<std::size_t>(q) * size + p;
                        const Field& push = row[static_cast<std::size_t>(p - a + 3)];
                        const double n = level.count[j];
                        const double ex = level.dipoleX[j];
                        const double ey = level.dipoleY[j];
                        f.x += n * push.x - push.xx * ex - push.xy * ey;
                        f.y += n * push.y - push.yx * ex - push.yy * ey;
                        f.xx += n * push.xx;
                        f.xy += n * push.xy;
                        f.yx += n * push.yx;
                        f.yy += n * push.yy;
                    }
                }
                fields_[k] = f;
            }
    }
}

} // namespace vesk::layout
