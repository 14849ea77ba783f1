/*
 * Gathers numbers, literals and quoted strings in one UTF-16 buffer and passes it to the stream in
 * pieces. Literals and quoted texts check the size and flush; numbers only append, so a later
 * literal or flush carries them out. The destructor flushes the rest, so the stream must outlive
 * the object.
 */
#include "files/symbols/cgm_text.h"

#include <charconv>

#include "files/text/text_file.h"

namespace vesk {
namespace {

template <class Number, class... Format>
void AppendNumber(std::u16string& out, Number value, Format... format) {
    // The longest double in this notation takes 316 characters: sign, 309 digits, point and 5
    // decimals. to_chars adds no terminating zero, so the copy stops at result.ptr.
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, format...);
    for (const char* c = digits; c != result.ptr; ++c)
        out.push_back(static_cast<char16_t>(*c));
}

} // namespace

CgmText& CgmText::operator<<(std::string_view ascii) {
    for (char c : ascii)
        buffer_.push_back(static_cast<char16_t>(c));
    if (buffer_.size() >= kFlushAt) Flush();
    return *this;
}

// to_chars writes what "%.5f" writes in the C locale, whatever the process locale.
CgmText& CgmText::Real(double value) {
    AppendNumber(buffer_, value, std::chars_format::fixed, 5);
    return *this;
}

CgmText& CgmText::Int(int value) {
    AppendNumber(buffer_, value);
    return *this;
}

CgmText& CgmText::Pair(double x, double y) {
    buffer_.push_back(u'(');
    Real(x);
    buffer_.push_back(u',');
    Real(y);
    buffer_.push_back(u')');
    return *this;
}

CgmText& CgmText::Quoted(std::u16string_view text) {
    text = text.substr(0, QuotedPartEnd(text));
    const char16_t quote = text.find(u'\'') == std::u16string_view::npos ? u'\'' : u'"';
    buffer_.push_back(quote);
    Put(text);
    buffer_.push_back(quote);
    return *this;
}

void CgmText::Flush() {
    if (buffer_.empty()) return;
    WriteText(stream_, buffer_);
    buffer_.clear();
}

std::size_t QuotedPartEnd(std::u16string_view text) {
    bool single = false;
    bool dual = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        single = single || text[i] == u'\'';
        dual = dual || text[i] == u'"';
        // For a'b"c the double quote at index 3 completes the pair, so 3 is returned and a'b can
        // stand between double quotes.
        if (single && dual) return i;
    }
    return text.size();
}

} // namespace vesk
