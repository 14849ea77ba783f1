/*
 * Wraps a pixman region so that it copies, combines and frees itself like a plain value. Each
 * constructor initialises the pixman data, the operations then change it in place, and the
 * destructor releases it. Boxes are half-open: left and top lie inside, right and bottom outside.
 */
#include "region.h"

#include <algorithm>

namespace vesk::gdi::detail {

namespace {
// Lets const methods reach pixman parameters declared non-const; use it only for regions pixman
// reads, not for a destination.
pixman_region32_t* Mut(const pixman_region32_t* r) {
    return const_cast<pixman_region32_t*>(r);
}
} // namespace

Region::Region() {
    pixman_region32_init(&region_);
}

// Corners may come in any order: (10,5)-(2,9) becomes x 2 to 10 and y 5 to 9. A rectangle without
// width or height makes an empty region.
Region::Region(const Rect& rect) {
    const int l = std::min(rect.left, rect.right), r = std::max(rect.left, rect.right);
    const int t = std::min(rect.top, rect.bottom), b = std::max(rect.top, rect.bottom);
    if (l == r || t == b) {
        pixman_region32_init(&region_);
    } else {
        pixman_region32_init_rect(&region_, l, t, static_cast<unsigned>(r - l),
                                  static_cast<unsigned>(b - t));
    }
}

Region::Region(const Region& other) {
    // The copy works on an existing region, so the destination must be initialised first.
    pixman_region32_init(&region_);
    pixman_region32_copy(&region_, Mut(other.Raw()));
}

Region& Region::operator=(const Region& other) {
    if (this != &other) pixman_region32_copy(&region_, Mut(other.Raw()));
    return *this;
}

Region::~Region() {
    pixman_region32_fini(&region_);
}

int Region::Kind() const {
    const int n = pixman_region32_n_rects(Mut(&region_));
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

Rect Region::Box() const {
    if (Kind() == NULLREGION) return {};
    const pixman_box32_t* b = pixman_region32_extents(Mut(&region_));
    return {b->x1, b->y1, b->x2, b->y2};
}

bool Region::Contains(int x, int y) const {
    return pixman_region32_contains_point(Mut(&region_), x, y, nullptr) != 0;
}

bool Region::IsSingleRect() const {
    return pixman_region32_n_rects(Mut(&region_)) == 1;
}

std::vector<Rect> Region::Rects() const {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(Mut(&region_), &n);
    std::vector<Rect> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return out;
}

void Region::Intersect(const Region& other) {
    pixman_region32_intersect(&region_, &region_, Mut(other.Raw()));
}

void Region::Combine(const Region& b, int mode) {
    switch (mode) {
    case RGN_AND:
        pixman_region32_intersect(&region_, &region_, Mut(b.Raw()));
        break;
    case RGN_OR:
        pixman_region32_union(&region_, &region_, Mut(b.Raw()));
        break;
    case RGN_DIFF:
        pixman_region32_subtract(&region_, &region_, Mut(b.Raw()));
        break;
    case RGN_XOR: {
        // The overlap must be taken before the union overwrites the first operand. For spans 0-4
        // and 2-6 the union is 0-6, and removing the overlap 2-4 leaves 0-2 and 4-6.
        Region both(*this);
        both.Combine(b, RGN_AND);
        pixman_region32_union(&region_, &region_, Mut(b.Raw()));
        pixman_region32_subtract(&region_, &region_, both.Raw());
        break;
    }
    default:
        break;
    }
}

} // namespace vesk::gdi::detail
