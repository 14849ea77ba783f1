/*
 * Converts between window pixels and world coordinates from three values: the centre, the units
 * per pixel and the window's size. Zooming and panning change only the centre and the scale, and
 * both conversions read them afresh, so nothing has to be recomputed after a change.
 */
#include "spatial/maphost/map_view.h"

#include <algorithm>
#include <cmath>

namespace vesk::maphost {

void MapView::Resize(int width, int height) {
    // At least one pixel each way, because ZoomTo divides by these sizes.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void MapView::ZoomTo(const gis::Envelope& area) {
    if (area.IsEmpty()) return;
    centre_ = {(area.xmin + area.xmax) / 2, (area.ymin + area.ymax) / 2};
    // A single point has no extent; the floor keeps the scale above zero, since ToPixel divides by
    // it.
    const double w = std::max(area.xmax - area.xmin, 1e-9);
    const double h = std::max(area.ymax - area.ymin, 1e-9);
    // A twentieth of the window's width and height stays free around the area.
    unitsPerPixel_ = std::max(w / (width_ * 0.9), h / (height_ * 0.9));
}

void MapView::ZoomAt(PixelPoint at, double factor) {
    // Written this way round so that NaN is refused along with zero and negative factors.
    if (!(factor > 0)) return;
    const gis::Point before = ToWorld(at);
    unitsPerPixel_ /= factor;
    const gis::Point after = ToWorld(at);
    // Moves the centre by the drift of the point under the pointer. With centre 0, 800 pixels
    // width and scale 1, pixel 500 shows x = 100; after factor 2 it would show 50, so the centre
    // moves to 50 and the pixel shows 100 again.
    centre_.x += before.x - after.x;
    centre_.y += before.y - after.y;
}

void MapView::PanBy(double dx, double dy) {
    centre_.x -= dx * unitsPerPixel_;
    centre_.y += dy * unitsPerPixel_;
}

PixelPoint MapView::ToPixel(gis::Point p) const {
    return {(p.x - centre_.x) / unitsPerPixel_ + width_ / 2.0,
            (centre_.y - p.y) / unitsPerPixel_ + height_ / 2.0};
}

gis::Point MapView::ToWorld(PixelPoint p) const {
    return {centre_.x + (p.x - width_ / 2.0) * unitsPerPixel_,
            centre_.y - (p.y - height_ / 2.0) * unitsPerPixel_};
}

gis::Envelope MapView::ToWorld(PixelPoint a, PixelPoint b) const {
    gis::Envelope e;
    e.Include(ToWorld(a));
    e.Include(ToWorld(b));
    return e;
}

} // namespace vesk::maphost
