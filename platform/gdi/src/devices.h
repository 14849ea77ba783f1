// Targets each kind of DC draws on.
#pragma once

#include "target.h"

#include <functional>
#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace vesk::gdi::detail {

// Draws nothing (screen DC).
std::unique_ptr<Target> MakeNullTarget();
// Pixels fetched before each call, so a resized framebuffer is followed. `beforeWrite`, when
// given, runs before each call that writes, with the box it writes in (device coordinates) where
// the call knows it, else nullptr.
std::unique_ptr<Target> MakeRasterTarget(std::function<Pixels()> source,
                                         std::function<void(const Rect*)> beforeWrite = {});
// A vector surface; `scale` maps device units to surface units and
// (offsetX, offsetY) is where device (0, 0) lands.
std::unique_ptr<Target> MakeVectorTarget(cairo_surface_t* surface, double scale, double offsetX,
                                         double offsetY);

} // namespace vesk::gdi::detail
