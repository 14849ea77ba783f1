// Pixel regions on pixman, in device coordinates.
#pragma once

#include "platform/gdi/types.h"

#include <pixman.h>
#include <vector>

namespace vesk::gdi::detail {

class Region {
  public:
    Region();
    explicit Region(const Rect& rect);
    Region(const Region& other);
    Region& operator=(const Region& other);
    ~Region();

    int Kind() const;
    Rect Box() const;
    bool Contains(int x, int y) const;
    bool IsSingleRect() const;
    std::vector<Rect> Rects() const;
    void Intersect(const Region& other);
    // Applies a CombineRgn mode with `b`; `*this` is the first operand.
    void Combine(const Region& b, int mode);

    pixman_region32_t* Raw() { return &region_; }
    const pixman_region32_t* Raw() const { return &region_; }

  private:
    pixman_region32_t region_;
};

} // namespace vesk::gdi::detail
