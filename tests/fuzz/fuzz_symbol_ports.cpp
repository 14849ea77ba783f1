// The input is a symbol file met by label-port insertion. Whatever it holds, nothing is lost:
// the ports go in before each end of picture, once, and a file without an end of picture stays
// byte for byte.
#include "fuzz_support.h"
#include "symbols/cgm_symbol_file.h"

#include "platform/file/read_file.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk::spatial::docgen::symbols;
    SymbolFileWriter writer(vesk::fuzz::Scratch());
    const auto path = writer.PathOf(u"S");
    const std::string input(reinterpret_cast<const char*>(data), size);
    vesk::fuzz::WriteFile(path, {data, size});
    const std::vector<std::string> ports = LabelPortLines({-1, 1, 1, -1});
    const bool inserted = writer.InsertBeforeEndPic(u"S", ports);
    std::string after;
    vesk::file::ReadRegularFile(path, after);
    if (!inserted) {
        if (after != input) vesk::fuzz::Fail("a refused file changed");
        return 0;
    }
    // A second insertion finds the ports and changes nothing.
    if (!writer.InsertBeforeEndPic(u"S", ports)) vesk::fuzz::Fail("the second insertion failed");
    std::string again;
    vesk::file::ReadRegularFile(path, again);
    if (again != after) vesk::fuzz::Fail("the ports went in twice");
    if (after.size() < input.size()) vesk::fuzz::Fail("the file lost bytes");
    return 0;
}
