// The input is the value of a row's geometry field as the object model hands it to the link
// tools: WKB or a GeoPackage blob. Any bytes give a coordinate text or the "no geometry"
// component error; a text names its point count first and holds only numbers.
#include "fuzz_support.h"
#include "geometry_text.h"
#include "spatial/common/component_error.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::Scratch();
    std::u16string text;
    try {
        text = vesk::spatial::link::GeometryTextOfWkb({data, size});
    } catch (const vesk::spatial::ComponentError& e) {
        if (e.Number() != 1004) vesk::fuzz::Fail("another error than no geometry");
        return 0;
    }
    if (text.empty()) vesk::fuzz::Fail("an empty geometry text");
    for (char16_t c : text)
        if (!(c == u';' || c == u'.' || c == u'-' || c == u'+' || c == u'E' || c == u'n' ||
              c == u'a' || c == u'i' || c == u'f' || (c >= u'0' && c <= u'9')))
            vesk::fuzz::Fail("a geometry text holds something that is no number");
    return 0;
}
