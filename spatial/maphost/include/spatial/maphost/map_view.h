// Where the map shows: the world point at the window's centre, the world units per pixel and
// the window's size. Pixels grow right and down; world y grows up.
#pragma once

#include "platform/gis/geometry.h"

namespace vesk::maphost {

struct PixelPoint {
    double x = 0;
    double y = 0;
};

class MapView {
  public:
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    double UnitsPerPixel() const { return unitsPerPixel_; }

    // Shows the whole area with a small margin; an empty area keeps the view.
    void ZoomTo(const gis::Envelope& area);
    // Zooms by factor (2 halves the units per pixel) keeping the pixel's world point under it.
    void ZoomAt(PixelPoint at, double factor);
    // Moves the map with the pointer by that many pixels.
    void PanBy(double dx, double dy);

    PixelPoint ToPixel(gis::Point p) const;
    gis::Point ToWorld(PixelPoint p) const;
    // The world area of a pixel rectangle (corners in any order).
    gis::Envelope ToWorld(PixelPoint a, PixelPoint b) const;
    gis::Envelope Visible() const { return ToWorld({0, 0}, {double(width_), double(height_)}); }

  private:
    int width_ = 800, height_ = 600;
    gis::Point centre_;
    double unitsPerPixel_ = 1;
};

} // namespace vesk::maphost
