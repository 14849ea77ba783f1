// The group-code and value line pairs of an ASCII DXF file, and the numbers in them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

struct TextFile;

struct DxfPair {
    int code = 0;
    std::u16string value; // the whole value line, without its line feed
    int line = 0;         // the line of the group code, from 1
};

enum class DxfPairStatus {
    Read,
    End,    // no further pair: the input ended (a code without its value line included)
    BadCode // the group-code line holds no integer; pair.line is that line
};

// Reads the next pair, whole lines however long. Group code 9 (a header variable) reads as 0.
class DxfPairReader {
  public:
    explicit DxfPairReader(TextFile& file) : file_(file) {}
    DxfPairStatus Next(DxfPair& pair);

  private:
    TextFile& file_;
    std::u16string codeLine_;
    int line_ = 0;
};

// The value as a number: blanks round it allowed, nothing else; none for anything that is not
// one, or that does not fit.
std::optional<int> DxfInteger(std::u16string_view text);
std::optional<double> DxfReal(std::u16string_view text);

} // namespace vesk
