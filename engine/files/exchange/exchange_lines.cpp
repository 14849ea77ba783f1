#include "files/exchange/exchange_lines.h"

#include <charconv>
#include <climits>
#include <string>

#include "files/text/text_file.h"

namespace vesk {

namespace {

bool IsBlank(int unit) {
    return unit == u' ' || unit == u'\t';
}

// The next unit, a carriage return before a line feed (or the end) read as the line feed: a
// UTF-16 file keeps its carriage returns.
int ReadLineUnit(TextFile& file) {
    const int unit = ReadUnit(file);
    if (unit != u'\r') return unit;
    const int next = ReadUnit(file);
    if (next == u'\n' || next == kEndOfText) return u'\n';
    UnreadUnit(file, next);
    return unit;
}

// Reads past the rest of the line.
void SkipLine(TextFile& file) {
    for (int unit = ReadUnit(file); unit != kEndOfText && unit != u'\n'; unit = ReadUnit(file)) {
    }
}

std::size_t SkipBlanks(std::u16string_view s, std::size_t at) {
    while (at < s.size() && IsBlank(s[at]))
        ++at;
    return at;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

bool ExchangeLineReader::Next(ExchangeLine& line) {
    for (;;) {
        int unit = ReadLineUnit(file_);
        if (unit == kEndOfText) return false;
        line.number = ++number_;
        while (IsBlank(unit))
            unit = ReadLineUnit(file_);
        // Empty, blank or a comment: skipped.
        if (unit == u'\n' || unit == kEndOfText) continue;
        if (unit == comment_) {
            SkipLine(file_);
            continue;
        }
        line.count = 1;
        line.tooManyFields = false;
        line.fields[0].clear();
        for (;; unit = ReadLineUnit(file_)) {
            if (unit == u'\n' || unit == kEndOfText) break;
            if (unit == comment_) {
                SkipLine(file_);
                break;
            }
            if (unit == separator_) {
                // Each separator closes a field; the line's end closes the last one.
                if (line.count == kMaxExchangeFields) {
                    line.tooManyFields = true;
                    continue;
                }
                line.fields[line.count++].clear();
                continue;
            }
            std::u16string& field = line.fields[line.count - 1];
            if (!line.tooManyFields && field.size() < kMaxExchangeFieldLength)
                field.push_back(static_cast<char16_t>(unit));
        }
        return true;
    }
}

int LeadingInt(std::u16string_view field) {
    std::size_t at = SkipBlanks(field, 0);
    bool negative = false;
    if (at < field.size() && (field[at] == u'+' || field[at] == u'-'))
        negative = field[at++] == u'-';
    long long value = 0;
    for (; at < field.size() && IsDigit(field[at]); ++at)
        if (value <= INT_MAX) value = value * 10 + (field[at] - u'0');
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double LeadingReal(std::u16string_view field) {
    std::size_t at = SkipBlanks(field, 0);
    std::string text;
    if (at < field.size() && (field[at] == u'+' || field[at] == u'-')) {
        if (field[at] == u'-') text.push_back('-');
        ++at;
    }
    // Only the units of a number are taken, and a field holds at most 123 of them.
    for (; at < field.size(); ++at) {
        const char16_t c = field[at];
        if (!IsDigit(c) && c != u'.' && c != u'e' && c != u'E' && c != u'+' && c != u'-') break;
        text.push_back(static_cast<char>(c));
    }
    double value = 0;
    // from_chars takes the longest number the text starts with.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace vesk
