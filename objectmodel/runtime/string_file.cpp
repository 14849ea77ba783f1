/*
 * Turns the bytes of a translation file into a table of texts by number. The whole file is decoded
 * to UTF-16 first, then cut at line feeds, and each line is checked and unescaped on its own. A
 * bad line is dropped without an error and the others still count.
 */
#include "string_file.h"

#include "platform/text/utf.h"

namespace vesk::cvo {

namespace {

std::u16string Decode(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string units;
        // The low byte comes first: 0x41 0x00 gives 0x0041. An odd last byte is left out.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        }
        return text::ReplaceLoneSurrogates(units);
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return text::FromEightBit(bytes);
}

std::u16string Unescape(std::u16string_view s) {
    std::u16string out;
    // The limit counts characters after unescaping, so an escape uses up one, not two.
    for (std::size_t i = 0; i < s.size() && out.size() < kMaxTextLength; ++i) {
        char16_t c = s[i];
        if (c == u'\\' && i + 1 < s.size()) {
            const char16_t next = s[i + 1];
            // An unknown escape keeps its backslash. Two backslashes and an "n" give one backslash
            // and an "n", not a line feed.
            if (next == u'n' || next == u't' || next == u'\\') {
                c = next == u'n' ? u'\n' : next == u't' ? u'\t' : u'\\';
                ++i;
            }
        }
        out.push_back(c);
    }
    return out;
}

void ParseLine(std::u16string_view line, StringTable& table) {
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    std::size_t at = 0;
    std::int32_t number = 0;
    // Five digits at most keep the number from overflowing. With six digits the loop stops before
    // the last one, which is not a tab, so the line is dropped.
    while (at < line.size() && line[at] >= u'0' && line[at] <= u'9' && at < 5) {
        number = number * 10 + (line[at] - u'0');
        ++at;
    }
    if (at == 0 || number > 65535 || at >= line.size() || line[at] != u'\t') return;
    // When a number occurs twice, the later line wins.
    table.insert_or_assign(number, Unescape(line.substr(at + 1)));
}

} // namespace

StringTable ParseStringFile(std::string_view bytes) {
    const std::u16string text = Decode(bytes);
    StringTable table;
    std::u16string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find(u'\n');
        // A last line without a line feed gives npos here, and substr then takes all that remains.
        ParseLine(rest.substr(0, end), table);
        if (end == std::u16string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return table;
}

} // namespace vesk::cvo
