// The input is a translation file of the object model. Every text read must
// be within its length limit and keep a number of the table's range.
#include "fuzz_support.h"
#include "string_file.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const vesk::cvo::StringTable table = vesk::cvo::ParseStringFile(bytes);
    for (const auto& [number, text] : table) {
        if (number < 0 || number > 65535) vesk::fuzz::Fail("a number outside the table's range");
        if (text.size() > vesk::cvo::kMaxTextLength) vesk::fuzz::Fail("a text past its limit");
    }
    return 0;
}
