// The input is a whole file for the object layer's text-file reader. Its lines
// are written back through the same class and read again: the second reading
// must give the same lines, none of which may hold a line feed.
#include "fuzz_support.h"
#include "platform/text/utf.h"
#include "session/unicode_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using vesk::objectmodel::UnicodeFile;

std::vector<std::u16string> ReadLines(const std::u16string& name) {
    vesk::objectmodel::FileError error;
    UnicodeFile file;
    if (!file.Open(name, UnicodeFile::Mode::Read, error))
        vesk::fuzz::Fail("the file written cannot be opened");
    std::vector<std::u16string> lines;
    for (std::u16string line; file.ReadString(line);) {
        if (line.find(u'\n') != std::u16string::npos) vesk::fuzz::Fail("a line holds a line feed");
        lines.push_back(line);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = vesk::fuzz::Scratch() / "input.txt";
    const auto out = vesk::fuzz::Scratch() / "output.txt";
    vesk::fuzz::WriteFile(in, {data, size});
    const std::vector<std::u16string> lines = ReadLines(vesk::text::FromUtf8(in.string()));

    const std::u16string outName = vesk::text::FromUtf8(out.string());
    UnicodeFile file(outName, UnicodeFile::Mode::Write);
    for (const std::u16string& line : lines)
        file.WriteString(line + u"\n");
    if (!file.Close()) vesk::fuzz::Fail("the lines cannot be written back");
    if (ReadLines(outName) != lines) vesk::fuzz::Fail("the lines written back read differently");
    return 0;
}
