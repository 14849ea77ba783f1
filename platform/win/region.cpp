/*
 * Wraps a pixman region, a set of pixels held as rectangles that do not overlap, and offers union,
 * subtraction, intersection and shifting on it. Each constructor initialises region_ and the
 * destructor releases it, so the other members can rely on a valid region. Right and bottom edges
 * lie outside the area.
 */
#include "platform/win/region.h"

namespace vesk::win {
Region::Region() {
    pixman_region32_init(&region_);
}

// Emptiness is tested before the casts, because a width of -5 would turn into 4294967291 as an
// unsigned number.
Region::Region(const Rect& r) {
    if (r.Empty()) {
        pixman_region32_init(&region_);
    } else {
        pixman_region32_init_rect(&region_, r.left, r.top, static_cast<unsigned>(r.Width()),
                                  static_cast<unsigned>(r.Height()));
    }
}

Region::Region(const Region& other) {
    // The copy needs an initialised destination, since pixman may reuse or free the storage it
    // finds there.
    pixman_region32_init(&region_);
    pixman_region32_copy(&region_, &other.region_);
}

Region& Region::operator=(const Region& other) {
    if (this != &other) pixman_region32_copy(&region_, &other.region_);
    return *this;
}

Region::~Region() {
    pixman_region32_fini(&region_);
}

bool Region::Empty() const {
    return !pixman_region32_not_empty(&region_);
}

Rect Region::Bounds() const {
    if (Empty()) return {};
    const pixman_box32_t* b = pixman_region32_extents(&region_);
    return {b->x1, b->y1, b->x2, b->y2};
}

// Classifies by the number of rectangles: none is NULLREGION, one is SIMPLEREGION, and an L shape,
// which needs two, is COMPLEXREGION.
int Region::Kind() const {
    int n = pixman_region32_n_rects(&region_);
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(int x, int y) const {
    return pixman_region32_contains_point(&region_, x, y, nullptr) != 0;
}

std::vector<Rect> Region::Rects() const {
    int n = 0;
    // pixman returns a pointer into the region's own storage, which a later change may move, so
    // the rectangles are copied out.
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &n);
    std::vector<Rect> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return out;
}

void Region::Clear() {
    pixman_region32_fini(&region_);
    pixman_region32_init(&region_);
}

void Region::Add(const Rect& r) {
    if (r.Empty()) return;
    pixman_region32_union_rect(&region_, &region_, r.left, r.top, static_cast<unsigned>(r.Width()),
                               static_cast<unsigned>(r.Height()));
}

void Region::Add(const Region& r) {
    pixman_region32_union(&region_, &region_, &r.region_);
}

// Goes through a temporary region, so an empty rectangle becomes an empty region and removes
// nothing.
void Region::Subtract(const Rect& r) {
    Subtract(Region(r));
}

void Region::Subtract(const Region& r) {
    pixman_region32_subtract(&region_, &region_, &r.region_);
}

// Nothing overlaps an empty rectangle, so the result is empty; Add, by contrast, ignores one.
void Region::Intersect(const Rect& r) {
    if (r.Empty()) {
        Clear();
        return;
    }
    pixman_region32_intersect_rect(&region_, &region_, r.left, r.top,
                                   static_cast<unsigned>(r.Width()),
                                   static_cast<unsigned>(r.Height()));
}

void Region::Intersect(const Region& r) {
    pixman_region32_intersect(&region_, &region_, &r.region_);
}

void Region::Offset(int dx, int dy) {
    pixman_region32_translate(&region_, dx, dy);
}

// Compares the area covered, not the way it was built: pixman keeps its rectangles in one
// canonical arrangement, so two halves added in either order equal the whole.
bool operator==(const Region& a, const Region& b) {
    return pixman_region32_equal(&a.region_, &b.region_) != 0;
}

} // namespace vesk::win
