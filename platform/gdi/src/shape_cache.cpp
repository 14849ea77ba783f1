/*
 * Keeps small filled shapes as runs of pixels, so that a repeated shape costs a map lookup instead
 * of a cairo fill. On a miss the path is filled into a small mask and the mask's rows are scanned
 * into runs; hard-edged and smooth shapes have separate caches. Smooth runs are also blended over
 * test pixels and compared with cairo's own fill, and a shape that differs is remembered as not
 * kept. The lookups do not consult the on/off flag, so that test is left to the caller.
 */
#include "shape_cache.h"
#include "platform/gdi/draw.h"

#include <cairo.h>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace vesk::gdi {

namespace {
bool g_kept_shapes = true;
} // namespace

// Returns the earlier setting so that a caller can restore it. Shapes already kept stay in the
// caches.
bool SetKeptShapes(bool on) {
    const bool was = g_kept_shapes;
    g_kept_shapes = on;
    return was;
}

} // namespace vesk::gdi

namespace vesk::gdi::detail {

bool KeptShapesOn() {
    return g_kept_shapes;
}

namespace {

// Beyond this many kept shapes the cache starts again.
constexpr std::size_t kMaxKeptShapes = 4096;
// The margin around the box in the scratch surface: the shape never touches its edges.
constexpr int kMargin = 1;

std::unordered_map<std::uint64_t, std::vector<PixelRun>>& Kept() {
    static std::unordered_map<std::uint64_t, std::vector<PixelRun>> kept;
    return kept;
}

// Height takes the low 16 bits, width the next 16, winding bit 32 and kind the bits from 40: kind
// 2, winding, 10 by 20 gives 0x0201000A0014. The path function is not part of the key, so one kind
// must always come with the same path.
std::uint64_t KeyOf(int kind, int width, int height, bool winding) {
    return (static_cast<std::uint64_t>(kind) << 40) | (static_cast<std::uint64_t>(winding) << 32) |
           (static_cast<std::uint64_t>(width) << 16) | static_cast<std::uint64_t>(height);
}

// The shape's path filled in the scratch surface (its box kMargin from the top left), in an
// opaque colour.
void FillScratch(cairo_surface_t* surface, int width, int height, bool winding,
                 cairo_antialias_t antialias, std::uint32_t rgb, BoxPathFn path) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, antialias);
    cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    path(cr, kMargin, kMargin, kMargin + width, kMargin + height);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Callers read the pixels straight from memory, so cairo has to finish its pending drawing
    // first.
    cairo_surface_flush(surface);
}

// The shape's coverage in an 8-bit mask of its box and margins; destroyed with its object.
struct Mask {
    Mask(int width, int height, bool winding, cairo_antialias_t antialias, BoxPathFn path)
        : w(width + 2 * kMargin), h(height + 2 * kMargin),
          surface(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h)) {
        // Colour 0 will do, since an A8 surface stores only alpha and the source is opaque.
        FillScratch(surface, width, height, winding, antialias, 0, path);
        data = cairo_image_surface_get_data(surface);
        stride = cairo_image_surface_get_stride(surface);
    }
    ~Mask() { cairo_surface_destroy(surface); }
    // A copy would destroy the same surface twice.
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;

    // Declared before `surface`, because members are initialised in this order and the surface is
    // created from w and h.
    int w, h;
    cairo_surface_t* surface;
    const unsigned char* data = nullptr;
    int stride = 0;
};

// Without antialiasing a mask byte is either 0 or 255, and 128 separates the two. A row
// 0,255,255,255,0,0 has its run from 1 to 4, stored as 0 to 3 once the margin is taken off.
std::vector<PixelRun> Rasterize(int width, int height, bool winding, BoxPathFn path) {
    const Mask mask(width, height, winding, CAIRO_ANTIALIAS_NONE, path);
    const int w = mask.w, h = mask.h, stride = mask.stride;
    const unsigned char* data = mask.data;
    std::vector<PixelRun> runs;
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < w) {
            while (x < w && data[y * stride + x] < 128)
                ++x;
            const int start = x;
            while (x < w && data[y * stride + x] >= 128)
                ++x;
            // A row that ends in empty pixels reaches here with x equal to start and must not add
            // an empty run.
            if (x > start)
                runs.push_back({static_cast<std::int16_t>(y - kMargin),
                                static_cast<std::int16_t>(start - kMargin),
                                static_cast<std::int16_t>(x - kMargin)});
        }
    }
    return runs;
}

std::vector<CoverageRun> RasterizeCoverage(int width, int height, bool winding, BoxPathFn path) {
    const Mask mask(width, height, winding, CAIRO_ANTIALIAS_GRAY, path);
    const int w = mask.w, h = mask.h, stride = mask.stride;
    const unsigned char* data = mask.data;
    std::vector<CoverageRun> runs;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            // A run ends where the coverage changes: 0,90,90,255,255,0 gives 0 to 2 at 90 and 2 to
            // 4 at 255. Runs of zero coverage are stepped over but not stored.
            const unsigned char c = data[y * stride + x];
            const int start = x;
            while (x < w && data[y * stride + x] == c)
                ++x;
            if (c != 0)
                runs.push_back({static_cast<std::int16_t>(y - kMargin),
                                static_cast<std::int16_t>(start - kMargin),
                                static_cast<std::int16_t>(x - kMargin), c});
        }
    return runs;
}

// Whether the runs blended by hand over varied pixels give what cairo's own fill gives there.
bool BlendsAsCairo(const std::vector<CoverageRun>& runs, int width, int height, bool winding,
                   BoxPathFn path) {
    const int w = width + 2 * kMargin, h = height + 2 * kMargin;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(surface);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    // Uses the surface's row stride, so one memcmp can compare whole buffers, margins included.
    std::vector<std::uint32_t> byHand(static_cast<std::size_t>(stride) * h);
    bool same = true;
    for (const std::uint32_t rgb : {0x2F7AC4u, 0xD81B60u, 0x000000u}) {
        // Setting the low bit keeps the seed from being zero for black. The sequence is fixed, so
        // a shape gets the same verdict each time it is tested.
        std::uint32_t seed = rgb | 1;
        for (std::uint32_t& p : byHand) {
            seed = seed * 1103515245u + 12345u;
            // The shift leaves 24 bits of varied colour under an opaque top byte.
            p = 0xFF000000u | (seed >> 8);
        }
        std::memcpy(pixels, byHand.data(), byHand.size() * sizeof(std::uint32_t));
        // The background was written behind cairo's back; it must be told before it draws over
        // those pixels.
        cairo_surface_mark_dirty(surface);
        FillScratch(surface, width, height, winding, CAIRO_ANTIALIAS_GRAY, rgb, path);
        const std::uint32_t colour = 0xFF000000u | rgb;
        for (const CoverageRun& run : runs)
            for (int x = run.x0; x < run.x1; ++x) {
                std::uint32_t& p = byHand[static_cast<std::size_t>(run.y + kMargin) * stride +
                                          static_cast<std::size_t>(x + kMargin)];
                p = BlendCoverage(colour, run.coverage, p);
            }
        same =
            same && std::memcmp(pixels, byHand.data(), byHand.size() * sizeof(std::uint32_t)) == 0;
    }
    cairo_surface_destroy(surface);
    return same;
}

} // namespace

// Null also covers sizes out of range, for which the path is not called. A returned pointer holds
// until the cache is cleared by a later miss, so use it before asking for another shape.
const std::vector<CoverageRun>* KeptShapeCoverage(int kind, int width, int height, bool winding,
                                                  BoxPathFn path) {
    static std::unordered_map<std::uint64_t, std::optional<std::vector<CoverageRun>>> kept;
    if (width < 1 || height < 1 || width > kMaxKeptShapeSide || height > kMaxKeptShapeSide)
        return nullptr;
    const std::uint64_t key = KeyOf(kind, width, height, winding);
    auto it = kept.find(key);
    if (it == kept.end()) {
        if (kept.size() >= kMaxKeptShapes) kept.clear();
        std::vector<CoverageRun> runs = RasterizeCoverage(width, height, winding, path);
        std::optional<std::vector<CoverageRun>> entry;
        // A failed comparison leaves the entry empty but still stored, so the costly test is not
        // repeated on each call.
        if (BlendsAsCairo(runs, width, height, winding, path)) entry = std::move(runs);
        it = kept.emplace(key, std::move(entry)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Sizes are not checked here: the caller must keep both sides within 1 to kMaxKeptShapeSide. The
// reference dies when a later miss finds the cache full and clears it.
const std::vector<PixelRun>& KeptShapeRuns(int kind, int width, int height, bool winding,
                                           BoxPathFn path) {
    const std::uint64_t key = KeyOf(kind, width, height, winding);
    auto& kept = Kept();
    if (auto it = kept.find(key); it != kept.end()) return it->second;
    if (kept.size() >= kMaxKeptShapes) kept.clear();
    return kept.emplace(key, Rasterize(width, height, winding, path)).first->second;
}

} // namespace vesk::gdi::detail
