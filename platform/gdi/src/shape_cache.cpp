#include "shape_cache.h"

#include <cairo.h>
#include <unordered_map>

namespace vesk::gdi::detail {

namespace {

// Beyond this many kept shapes the cache starts again.
constexpr std::size_t kMaxKeptShapes = 4096;
// The margin around the box in the scratch surface: the shape never touches its edges.
constexpr int kMargin = 1;

std::unordered_map<std::uint64_t, std::vector<PixelRun>>& Kept() {
    static std::unordered_map<std::uint64_t, std::vector<PixelRun>> kept;
    return kept;
}

std::vector<PixelRun> Rasterize(int width, int height, bool winding, BoxPathFn path) {
    const int w = width + 2 * kMargin, h = height + 2 * kMargin;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    path(cr, kMargin, kMargin, kMargin + width, kMargin + height);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    const unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    std::vector<PixelRun> runs;
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < w) {
            while (x < w && data[y * stride + x] < 128)
                ++x;
            const int start = x;
            while (x < w && data[y * stride + x] >= 128)
                ++x;
            if (x > start)
                runs.push_back({static_cast<std::int16_t>(y - kMargin),
                                static_cast<std::int16_t>(start - kMargin),
                                static_cast<std::int16_t>(x - kMargin)});
        }
    }
    cairo_surface_destroy(mask);
    return runs;
}

} // namespace

const std::vector<PixelRun>& KeptShapeRuns(int kind, int width, int height, bool winding,
                                           BoxPathFn path) {
    const std::uint64_t key =
        (static_cast<std::uint64_t>(kind) << 40) | (static_cast<std::uint64_t>(winding) << 32) |
        (static_cast<std::uint64_t>(width) << 16) | static_cast<std::uint64_t>(height);
    auto& kept = Kept();
    if (auto it = kept.find(key); it != kept.end()) return it->second;
    if (kept.size() >= kMaxKeptShapes) kept.clear();
    return kept.emplace(key, Rasterize(width, height, winding, path)).first->second;
}

} // namespace vesk::gdi::detail
