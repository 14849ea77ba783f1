// The repulsion of the general layout on large graphs: a pyramid of square grids over the
// nodes, fitted to them at the start of each pass. Nodes in the 3 x 3 finest cells around a
// node push it exactly, from where they are now; every other node pushes it through the
// cells it was in at the start of the pass, as from the cell's centre corrected for the
// nodes' offsets from it, the push worked out once a pass near each finest cell's centre.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vesk::layout {

class FarField {
  public:
    explicit FarField(std::size_t count);

    // Refits the grid to the nodes at (xs[i], ys[i]), at least one, and works out the far field
    // for the pass.
    void Rebuild(std::span<const double> xs, std::span<const double> ys);
    // Node i has moved to (x, y) during the pass.
    void Moved(std::size_t i, double x, double y) {
        xs_[slot_[i]] = x;
        ys_[slot_[i]] = y;
    }
    // Brings in early what AddRepulsion(i) reads: first the node's cell, then what the cell
    // holds.
    void Prefetch(std::size_t i) const { __builtin_prefetch(&cell_[i]); }
    void PrefetchCell(std::size_t i) const {
        const int cell = cell_[i];
        __builtin_prefetch(&fields_[static_cast<std::size_t>(cell)]);
        __builtin_prefetch(&slot_[i]);
        const int a0 = std::max(0, cell % grid_ - 1);
        const int c = cell / grid_;
        for (int q = std::max(0, c - 1); q <= std::min(grid_ - 1, c + 1); ++q) {
            const auto start = static_cast<std::size_t>(cellStart_[q * grid_ + a0]);
            __builtin_prefetch(xs_.data() + start);
            __builtin_prefetch(ys_.data() + start);
        }
    }
    // Adds to (ix, iy) the push of all other nodes on node i at (x, y).
    void AddRepulsion(std::size_t i, std::int64_t x, std::int64_t y, std::int64_t* ix,
                      std::int64_t* iy) const;

  private:
    struct Level {
        int size = 1; // cells along an axis
        std::vector<std::int32_t> count;
        std::vector<double> sumX, sumY;
        // How far the nodes sit from the cell's centre, summed.
        std::vector<double> dipoleX, dipoleY;
    };
    // The far field of a cell near its centre, to first order: the push there and how it
    // changes across the cell.
    struct Field {
        double x = 0;
        double y = 0;
        double xx = 0; // d(push x) / dx
        double xy = 0; // d(push x) / dy
        double yx = 0;
        double yy = 0;
    };

    // What the nodes of a cell push another cell's centre by, per node and per unit of their
    // summed offset, for each offset between the two, -3 to 3 cells along each axis.
    using Kernel = std::array<std::array<Field, 7>, 7>;

    int CellOf(double x, double y) const;
    void SumLevels();
    static void FillKernel(double width, Kernel* kernel);
    void FieldsAtCells();

    std::vector<Level> levels_; // coarsest first; the last one is the finest grid
    int grid_ = 4;
    double originX_ = 0;
    double originY_ = 0;
    double width_ = 1; // of a finest cell
    // The finest cells' nodes side by side, cell after cell, row after row.
    std::vector<std::int32_t> cellStart_, cursor_;
    std::vector<std::int32_t> cell_, slot_;
    std::vector<double> xs_, ys_;
    std::vector<Field> fields_, parents_;
};

} // namespace vesk::layout
