// The text of a CGM file as the writer builds it: literals, "%.5f" reals, "%d" integers and
// quoted strings, gathered in a buffer and handed to the stream in large pieces.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

struct TextFile;

class CgmText {
  public:
    explicit CgmText(TextFile& stream) : stream_(stream) { buffer_.reserve(kFlushAt + 256); }
    ~CgmText() { Flush(); }
    CgmText(const CgmText&) = delete;
    CgmText& operator=(const CgmText&) = delete;

    // ASCII literal.
    CgmText& operator<<(std::string_view ascii);
    CgmText& Real(double value);
    CgmText& Int(int value);
    // "(%.5f,%.5f)".
    CgmText& Pair(double x, double y);
    // The text between single quotes, or between double quotes when it holds a single quote.
    // A text holding both kinds is the caller's to split (QuotedPartEnd); what is not is cut
    // there, so that the file stays readable.
    CgmText& Quoted(std::u16string_view text);
    void Flush();

  private:
    static constexpr std::size_t kFlushAt = 1 << 15;
    void Put(std::u16string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= kFlushAt) Flush();
    }

    TextFile& stream_;
    std::u16string buffer_;
};

// Where the first part of the text that can be quoted whole ends: before the first unit that
// would put both quote kinds in it.
std::size_t QuotedPartEnd(std::u16string_view text);

} // namespace vesk
