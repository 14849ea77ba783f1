#include "session/session_file_keep.h"

#include "platform/text/path.h"
#include "session/split.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace vesk::objectmodel {
namespace {

constexpr std::u16string_view kConnections = u"[CONNECTIONS]";

std::vector<std::u16string_view> Lines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find(u'\n');
        std::u16string_view line = text.substr(0, end);
        if (line.ends_with(u'\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::u16string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The line as the reader takes it: without its comment, without blanks at either end.
std::u16string_view Meaning(std::u16string_view line) {
    return TrimBlanks(line.substr(0, line.find(u"//")));
}

bool IsHeader(std::u16string_view meaning) {
    return meaning.starts_with(u'[');
}

bool IsEnd(std::u16string_view meaning) {
    return text::EqualIgnoringCase(meaning, u"END");
}

// The comma-separated fields after the first "=", each without blanks at its ends.
std::vector<std::u16string_view> Fields(std::u16string_view meaning) {
    std::vector<std::u16string_view> fields;
    const std::size_t equal = meaning.find(u'=');
    std::u16string_view rest = equal == meaning.npos ? meaning : meaning.substr(equal + 1);
    for (;;) {
        const std::size_t comma = rest.find(u',');
        fields.push_back(TrimBlanks(rest.substr(0, comma)));
        if (comma == std::u16string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return fields;
}

std::u16string_view KeyOf(std::u16string_view meaning) {
    const std::size_t equal = meaning.find(u'=');
    return equal == meaning.npos ? std::u16string_view() : TrimBlanks(meaning.substr(0, equal));
}

// What a line stands for within its file: its section and key, a connection by its name.
std::u16string Anchor(std::u16string_view section, std::u16string_view meaning) {
    if (IsHeader(meaning)) return text::FoldCase(meaning);
    if (IsEnd(meaning)) return u"END";
    if (text::EqualIgnoringCase(section, kConnections))
        return u"connection " + std::u16string(Fields(meaning).front());
    return text::FoldCase(section) + u" " + text::FoldCase(KeyOf(meaning));
}

// A line's meaning the reader compares: a connection's fields without its key.
std::u16string Compared(std::u16string_view section, std::u16string_view meaning) {
    if (!text::EqualIgnoringCase(section, kConnections) || IsHeader(meaning) || IsEnd(meaning))
        return std::u16string(meaning);
    std::u16string out;
    for (std::u16string_view field : Fields(meaning))
        out.append(field).push_back(u',');
    return out;
}

struct Kept {
    std::u16string before; // the comment and blank lines above it, each with its "\n"
    std::u16string_view line;
    std::u16string_view key; // a connection's key as written
};

struct Previous {
    std::map<std::u16string, Kept> lines;
    std::u16string afterEnd;
    int lastKey = -1;
};

std::optional<int> KeyNumber(std::u16string_view key) {
    if (key.empty() || key.size() > 6) return std::nullopt;
    int value = 0;
    for (char16_t c : key) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

std::optional<Previous> Follow(std::u16string_view previous) {
    Previous p;
    std::u16string pending;
    std::u16string section;
    bool ended = false;
    for (std::u16string_view line : Lines(previous)) {
        const std::u16string_view meaning = Meaning(line);
        if (ended) {
            p.afterEnd.append(line).push_back(u'\n');
            continue;
        }
        // A continued line reads as one with the next: not followed line by line.
        if (meaning.ends_with(u'\\')) return std::nullopt;
        if (meaning.empty()) {
            pending.append(line).push_back(u'\n');
            continue;
        }
        if (IsHeader(meaning)) section = meaning;
        const std::u16string anchor = Anchor(section, meaning);
        Kept kept{std::move(pending), line, {}};
        pending.clear();
        if (text::EqualIgnoringCase(section, kConnections) && !IsHeader(meaning)) {
            kept.key = KeyOf(meaning);
            if (const auto number = KeyNumber(kept.key)) p.lastKey = std::max(p.lastKey, *number);
        }
        if (!p.lines.emplace(anchor, std::move(kept)).second) return std::nullopt;
        ended = IsEnd(meaning);
    }
    return p;
}

// A key of at least four digits, as the writer numbers them.
std::u16string Numbered(int number) {
    std::u16string digits;
    for (int n = number; n > 0 || digits.empty(); n /= 10)
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
    while (digits.size() < 4)
        digits.insert(digits.begin(), u'0');
    return digits;
}

// The meaning of a whole text, line by line, as the reader compares it.
std::vector<std::u16string> Read(std::u16string_view text) {
    std::vector<std::u16string> out;
    std::u16string section;
    for (std::u16string_view line : Lines(text)) {
        const std::u16string_view meaning = Meaning(line);
        if (meaning.empty()) continue;
        if (IsHeader(meaning)) section = meaning;
        out.push_back(Compared(section, meaning));
        if (IsEnd(meaning)) break;
    }
    return out;
}

} // namespace

std::u16string KeepUserText(std::u16string_view written, std::u16string_view previous) {
    const std::optional<Previous> p = Follow(previous);
    if (!p) return std::u16string(written);
    std::u16string out;
    std::u16string section;
    int nextKey = p->lastKey + 1;
    for (std::u16string_view line : Lines(written)) {
        const std::u16string_view meaning = Meaning(line);
        // The writer's own blank lines give way to those of the file.
        if (meaning.empty()) continue;
        if (IsHeader(meaning)) section = meaning;
        const bool connection =
            text::EqualIgnoringCase(section, kConnections) && !IsHeader(meaning);
        const auto found = p->lines.find(Anchor(section, meaning));
        if (found == p->lines.end()) {
            // New: a section stands apart as the writer sets it; a connection takes a key after
            // those in use.
            if (IsHeader(meaning) && !out.empty()) out += u"\n";
            if (connection && p->lastKey >= 0)
                out += Numbered(nextKey++) + u" = " +
                       std::u16string(TrimBlanks(meaning.substr(meaning.find(u'=') + 1)));
            else
                out += line;
            out += u"\n";
            continue;
        }
        const Kept& kept = found->second;
        out += kept.before;
        if (Compared(section, Meaning(kept.line)) == Compared(section, meaning))
            out += kept.line;
        else if (connection)
            out += std::u16string(kept.key) + u" = " +
                   std::u16string(TrimBlanks(meaning.substr(meaning.find(u'=') + 1)));
        else
            out += line;
        out += u"\n";
    }
    out += p->afterEnd;
    // Whatever the file held, the text must say what the writer wrote.
    if (Read(out) != Read(written)) return std::u16string(written);
    return out;
}

} // namespace vesk::objectmodel
