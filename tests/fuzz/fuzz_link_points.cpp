// The input is a link's point list as a data row gives it, in UTF-8: what parses is whole
// pairs of finite numbers, and writing them back gives a text that parses to as many pairs.
#include "documents/point_list.h"
#include "fuzz_support.h"
#include "platform/text/utf.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto points = vesk::documents::ParseLinkPoints(vesk::text::FromUtf8(bytes));
    if (!points) return 0;
    if (points->size() % 2 != 0) vesk::fuzz::Fail("half a point");
    for (double value : *points)
        if (!std::isfinite(value)) vesk::fuzz::Fail("a coordinate that is no number");
    const auto again = vesk::documents::ParseLinkPoints(vesk::documents::FormatLinkPoints(*points));
    if (!again || again->size() != points->size())
        vesk::fuzz::Fail("written points do not read back");
    return 0;
}
