// The input is a geometry as a GeoPackage row holds it (a blob with its header) or as plain
// WKB. What reads must write WKB that reads back to the same bytes, and every point and
// segment it reports must be there to take.
#include "fuzz_support.h"
#include "platform/gis/geometry.h"
#include "platform/gis/value.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk::gis;
    vesk::fuzz::Scratch(); // writes nothing, but gives up root all the same
    Geometry g;
    try {
        g = Geometry::FromWkb({data, size});
    } catch (const Error&) {
        return 0;
    }
    if (g.IsNull()) return 0;
    for (std::size_t i = 0; i < g.PointCount(); ++i)
        (void)g.PointAt(i);
    if (g.SegmentCount() > g.PointCount()) vesk::fuzz::Fail("more segments than points");
    for (std::size_t i = 0; i < g.SegmentCount(); ++i)
        (void)g.SegmentAt(i);
    (void)g.Bounds();
    const std::vector<std::uint8_t> wkb = g.ToWkb();
    Geometry back;
    try {
        back = Geometry::FromWkb(wkb);
    } catch (const Error&) {
        vesk::fuzz::Fail("written WKB does not read");
    }
    if (back.ToWkb() != wkb || back.PointCount() != g.PointCount() ||
        back.PathCount() != g.PathCount())
        vesk::fuzz::Fail("written WKB reads back different");
    return 0;
}
