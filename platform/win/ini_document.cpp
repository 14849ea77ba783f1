/*
 * Turns ini text into a list of lines, each holding its raw text beside the kind, name and value
 * parsed from it. Lookups use the parsed fields and writing uses the raw text, so lines that are
 * not edited keep their spacing and comments. New and changed lines go through the same line
 * parser as loaded ones, which keeps both halves in step. Work on one section starts from the
 * index range of the first header with that name, and such a range goes stale once a line is
 * inserted or erased.
 */
#include "ini_document.h"

#include <algorithm>

namespace vesk::win::detail {
namespace {

bool Blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r';
}

// Covers ASCII and Latin-1 only; other characters compare exactly. Capital and small letters lie
// 32 apart in both ranges, as 0xC4 and 0xE4 do. Without the exception 0xD7 would fold to 0xF7, the
// division sign.
char16_t Fold(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    // Latin-1 capitals, except the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    return c;
}

} // namespace

// The result points into the caller's text, so that text must outlive it. Blank input gives an
// empty view.
std::u16string_view TrimBlanks(std::u16string_view s) {
    while (!s.empty() && Blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && Blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IniNameEqual(std::u16string_view a, std::u16string_view b) {
    // Folding maps one unit to one unit, so different lengths can never match, and the length test
    // keeps the comparison inside b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}

IniDocument::Line IniDocument::ParseLine(std::u16string raw) {
    Line line;
    const std::u16string_view t = TrimBlanks(raw);
    if (!t.empty() && t.front() == u'[') {
        const std::size_t close = t.find(u']');
        line.kind = Kind::Section;
        // For "[ab]" the bracket is found at 3 and two characters are taken from 1. Without a
        // closing bracket the rest of the line is the name; text after the bracket survives only
        // in raw.
        line.name =
            TrimBlanks(t.substr(1, close == std::u16string_view::npos ? t.npos : close - 1));
    } else if (!t.empty() && t.front() != u';') {
        // The first equals sign splits the line, so "a=b=c" has the value "b=c". A line that
        // begins with the sign stays Other.
        const std::size_t eq = t.find(u'=');
        if (eq != std::u16string_view::npos && eq > 0) {
            line.kind = Kind::Key;
            line.name = TrimBlanks(t.substr(0, eq));
            line.value = TrimBlanks(t.substr(eq + 1));
            if (line.name.empty()) line.kind = Kind::Other;
        }
    }
    // Moved last, because t is a view into raw and the fields above are copied out of it.
    line.raw = std::move(raw);
    return line;
}

IniDocument IniDocument::Parse(std::u16string_view text) {
    IniDocument doc;
    std::size_t start = 0;
    // A final line feed adds no empty line: "a\nb" and "a\nb\n" both give two lines.
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        std::u16string raw(text.substr(start, end - start));
        if (!raw.empty() && raw.back() == u'\r') raw.pop_back();
        doc.lines_.push_back(ParseLine(std::move(raw)));
        start = end + 1;
    }
    return doc;
}

std::u16string IniDocument::Serialize() const {
    std::u16string out;
    for (const Line& l : lines_) {
        out += l.raw;
        out += u'\n';
    }
    return out;
}

std::vector<std::u16string> IniDocument::Sections() const {
    std::vector<std::u16string> out;
    for (const Line& l : lines_) {
        if (l.kind != Kind::Section) continue;
        if (std::none_of(out.begin(), out.end(),
                         [&](const std::u16string& s) { return IniNameEqual(s, l.name); }))
            out.push_back(l.name);
    }
    return out;
}

// The range is half-open and starts at the header: for "[a]", "x=1", "[b]" the section a gives {0,
// 2}. Keys above the first header belong to no section.
std::optional<std::pair<std::size_t, std::size_t>>
IniDocument::Find(std::u16string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::Section || !IniNameEqual(lines_[i].name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && lines_[end].kind != Kind::Section)
            ++end;
        return std::pair{i, end};
    }
    return std::nullopt;
}

std::vector<std::u16string> IniDocument::Keys(std::u16string_view section) const {
    std::vector<std::u16string> out;
    const auto range = Find(section);
    if (!range) return out;
    for (std::size_t i = range->first + 1; i < range->second; ++i)
        if (lines_[i].kind == Kind::Key) out.push_back(lines_[i].name);
    return out;
}

std::optional<std::u16string> IniDocument::Value(std::u16string_view section,
                                                 std::u16string_view key) const {
    const auto range = Find(section);
    if (!range) return std::nullopt;
    for (std::size_t i = range->first + 1; i < range->second; ++i)
        if (lines_[i].kind == Kind::Key && IniNameEqual(lines_[i].name, key))
            return lines_[i].value;
    return std::nullopt;
}

// Section, key and value go in as given, so the caller must have ruled out line breaks and
// characters that would make the line parse differently.
void IniDocument::Set(std::u16string_view section, std::u16string_view key,
                      std::u16string_view value) {
    auto range = Find(section);
    if (!range) {
        std::u16string header = u"[" + std::u16string(section) + u"]";
        lines_.push_back(ParseLine(std::move(header)));
        // The new range holds just the header, so the loop below is skipped and the key lands
        // right after it.
        range = std::pair{lines_.size() - 1, lines_.size()};
    }
    std::size_t insertAt = range->first + 1;
    for (std::size_t i = range->first + 1; i < range->second; ++i) {
        Line& l = lines_[i];
        if (l.kind != Kind::Key) continue;
        if (IniNameEqual(l.name, key)) {
            // The key keeps the spelling it has in the file; only the value is taken from the
            // caller.
            l = ParseLine(l.name + u"=" + std::u16string(value));
            return;
        }
        insertAt = i + 1; // after the last key, before trailing blanks and comments
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  ParseLine(std::u16string(key) + u"=" + std::u16string(value)));
}

void IniDocument::DeleteKey(std::u16string_view section, std::u16string_view key) {
    const auto range = Find(section);
    if (!range) return;
    for (std::size_t i = range->first + 1; i < range->second; ++i) {
        if (lines_[i].kind == Kind::Key && IniNameEqual(lines_[i].name, key)) {
            // Returning at once matters, as the erase makes the range stale. A later duplicate of
            // the key stays and becomes the one that is found.
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void IniDocument::DeleteSection(std::u16string_view section) {
    // Repeats because a later section of the same name would otherwise come into view. Each round
    // removes at least a header, so the loop ends.
    while (const auto range = Find(section))
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->first),
                     lines_.begin() + static_cast<std::ptrdiff_t>(range->second));
}

} // namespace vesk::win::detail
