// The input is a whole file for the engine's text-file reader. It is read
// three ways, which must agree: unit by unit, line by line, and line by line
// after a few units were read and given back.
#include "files/text/text_file.h"
#include "fuzz_support.h"
#include "platform/text/utf.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using vesk::TextFile;

struct Reading {
    std::u16string units;
    std::vector<std::u16string> lines;
};

TextFile* Open(const std::u16string& path) {
    TextFile* file = vesk::OpenTextFile(path, vesk::kTextFileRead);
    if (file == nullptr) vesk::fuzz::Fail("the file written cannot be opened");
    return file;
}

std::u16string AllUnits(const std::u16string& path) {
    TextFile* file = Open(path);
    std::u16string units;
    for (int unit = vesk::ReadUnit(*file); unit != vesk::kEndOfText; unit = vesk::ReadUnit(*file)) {
        if (unit < 0 || unit > 0xFFFF) vesk::fuzz::Fail("ReadUnit gave no UTF-16 unit");
        units.push_back(static_cast<char16_t>(unit));
    }
    vesk::CloseTextFile(file);
    return units;
}

// Reads `ahead` units first and gives them back, last first.
std::vector<std::u16string> AllLines(const std::u16string& path, std::size_t ahead) {
    TextFile* file = Open(path);
    std::vector<int> taken;
    for (std::size_t i = 0; i < ahead; ++i)
        taken.push_back(vesk::ReadUnit(*file));
    for (auto unit = taken.rbegin(); unit != taken.rend(); ++unit)
        vesk::UnreadUnit(*file, *unit);
    std::vector<std::u16string> lines;
    std::u16string line;
    while (vesk::ReadLine(*file, line))
        lines.push_back(line);
    vesk::CloseTextFile(file);
    return lines;
}

// The units as ReadLine must cut them: at each line feed, with no empty line
// after a last line feed.
std::vector<std::u16string> Split(const std::u16string& units) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start < units.size()) {
        const std::size_t end = units.find(u'\n', start);
        if (end == std::u16string::npos) {
            lines.push_back(units.substr(start));
            break;
        }
        lines.push_back(units.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = vesk::fuzz::Scratch() / "input.txt";
    vesk::fuzz::WriteFile(path, {data, size});
    const std::u16string name = vesk::text::FromUtf8(path.string());

    const std::u16string units = AllUnits(name);
    const std::vector<std::u16string> expected = Split(units);
    if (AllLines(name, 0) != expected) vesk::fuzz::Fail("lines differ from the units");
    if (AllLines(name, size % 7) != expected) vesk::fuzz::Fail("units given back change the lines");
    return 0;
}
