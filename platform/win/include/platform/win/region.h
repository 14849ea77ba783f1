// A pixel region (a set of rectangles) on pixman, used for update regions
// and shared with the drawing layer for clipping.
#pragma once

#include <pixman.h>

#include <vector>

#include "platform/win/types.h"

namespace vesk::win {

// Region complexity, as GetUpdateRgn and friends report it.
inline constexpr int REGION_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

class Region {
  public:
    Region();
    explicit Region(const Rect& r);
    Region(const Region& other);
    Region& operator=(const Region& other);
    ~Region();

    bool Empty() const;
    Rect Bounds() const; // empty rect when the region is empty
    int Kind() const;    // NULLREGION, SIMPLEREGION or COMPLEXREGION
    bool Contains(int x, int y) const;
    std::vector<Rect> Rects() const;

    void Clear();
    void Add(const Rect& r);
    void Add(const Region& r);
    void Subtract(const Rect& r);
    void Subtract(const Region& r);
    void Intersect(const Rect& r);
    void Intersect(const Region& r);
    void Offset(int dx, int dy);

    friend bool operator==(const Region& a, const Region& b);

    const pixman_region32_t* Raw() const { return &region_; }

  private:
    pixman_region32_t region_;
};

} // namespace vesk::win
