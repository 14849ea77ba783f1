// The input is a whole BMP file for the BMP reader. A file that parses must
// decode to width * height pixels or to nothing, and one that the writer can
// write again must read back to the same bitmap.
#include "fuzz_support.h"
#include "platform/gdi/bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk::gdi;
    vesk::fuzz::Scratch(); // writes nothing, but gives up root all the same
    Dib dib;
    std::string error;
    if (!ParseBmp({data, size}, &dib, &error)) return 0;
    const std::vector<std::uint32_t> pixels = DecodeDib(dib);
    if (!pixels.empty() &&
        pixels.size() != static_cast<std::size_t>(dib.width) * static_cast<std::size_t>(dib.height))
        vesk::fuzz::Fail("decoded pixel count is not width * height");

    const std::vector<std::uint8_t> again = EncodeBmp(dib);
    if (again.empty()) return 0;
    Dib back;
    if (!ParseBmp(again, &back, &error)) vesk::fuzz::Fail("a written BMP does not parse");
    if (back.width != dib.width || back.height != dib.height || back.bitCount != dib.bitCount ||
        back.colors != dib.colors || DecodeDib(back) != pixels)
        vesk::fuzz::Fail("a written BMP reads back different");
    return 0;
}
