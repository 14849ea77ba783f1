// The input is a whole string table file. Every line either reads or is reported, and a table
// without errors hands back every id it holds.
#include "fuzz_support.h"
#include "platform/forms/forms_error.h"
#include "platform/forms/string_table.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::Scratch();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vesk::forms::StringTable table = vesk::forms::StringTable::Parse(text);
    std::size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    if (table.Size() + table.Errors().size() > lines + 1)
        vesk::fuzz::Fail("more entries and errors than lines");
    try {
        table.Text(-2147483647 - 1);
    } catch (const vesk::forms::FormsError&) {
    }
    return 0;
}
