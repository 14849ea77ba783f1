// The input is a link's saved vertex text as a table row gives it: parsing stops at the end of
// the text, every coordinate is a finite number, and a list written back reads back the same.
#include "fuzz_support.h"
#include "spatial/plugin/point_list.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto vertices = vesk::plugin::ParsePointList(text);
    if (vertices.size() > vesk::plugin::kMaxPointListText / 2 + 1)
        vesk::fuzz::Fail("more vertices than the text can hold");
    for (const auto& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            vesk::fuzz::Fail("a coordinate that is no number");
    const auto written = vesk::plugin::FormatPointList(vertices);
    if (!written) return 0;
    const auto again = vesk::plugin::ParsePointList(*written);
    if (again.size() != vertices.size()) vesk::fuzz::Fail("written vertices do not read back");
    for (std::size_t k = 0; k < again.size(); ++k)
        if (again[k].x != vertices[k].x || again[k].y != vertices[k].y)
            vesk::fuzz::Fail("a vertex changed on the way back");
    return 0;
}
