#include "files/text/text_scanner.h"

#include "files/text/text_file.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace vesk {

namespace {

bool IsDigit(int unit) {
    return unit >= u'0' && unit <= u'9';
}
bool IsSign(int unit) {
    return unit == u'+' || unit == u'-';
}
bool IsSeparator(int unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n' || unit == u',';
}

// The leading decimal number of the text, as the standard conversion reads it ("1.-5" is 1).
double LeadingReal(std::u16string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t u : text)
        narrow.push_back(static_cast<char>(u));
    const char* first = narrow.data();
    if (!narrow.empty() && narrow[0] == '+') ++first;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(first, narrow.data() + narrow.size(), value, std::chars_format::fixed);
    (void)end;
    return ec == std::errc() ? value : 0.0;
}

// An integer's decimal value, held to the 32-bit range.
std::int32_t LeadingInt(std::u16string_view text) {
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && IsSign(text[i])) negative = text[i++] == u'-';
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), kLimit);
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, kLimit - 1));
}

} // namespace

KeywordTable::KeywordTable(std::span<const std::pair<std::u16string_view, int>> words) {
    // Built with one edge list per node, then laid flat so each node's edges are contiguous.
    std::vector<std::vector<Edge>> children(1);
    std::vector<std::int32_t> ids(1, -1);
    for (const auto& [word, id] : words) {
        std::int32_t node = 0;
        for (char16_t unit : word) {
            std::int32_t next = -1;
            for (const Edge& e : children[node])
                if (e.unit == unit) next = e.next;
            if (next < 0) {
                next = static_cast<std::int32_t>(children.size());
                children[node].push_back({unit, next});
                children.emplace_back();
                ids.push_back(-1);
            }
            node = next;
        }
        ids[node] = id;
    }
    nodes_.resize(children.size());
    for (std::size_t n = 0; n < children.size(); ++n) {
        nodes_[n].id = ids[n];
        nodes_[n].firstEdge = static_cast<std::int32_t>(edges_.size());
        nodes_[n].edgeCount = static_cast<std::int32_t>(children[n].size());
        edges_.insert(edges_.end(), children[n].begin(), children[n].end());
        // A node with many children (the first units of most keywords) answers from a table.
        if (children[n].size() >= kDenseChildren) {
            nodes_[n].dense = static_cast<std::int32_t>(dense_.size());
            dense_.resize(dense_.size() + kDenseUnits, -1);
            for (const Edge& e : children[n])
                if (e.unit < kDenseUnits) dense_[nodes_[n].dense + e.unit] = e.next;
        }
    }
}

std::int32_t KeywordTable::Child(std::int32_t node, char16_t unit) const {
    const Node& n = nodes_[node];
    if (n.dense >= 0 && unit < kDenseUnits) return dense_[n.dense + unit];
    for (std::int32_t e = n.firstEdge; e < n.firstEdge + n.edgeCount; ++e)
        if (edges_[e].unit == unit) return edges_[e].next;
    return -1;
}

std::pair<int, std::size_t> KeywordTable::LongestMatch(std::u16string_view text) const {
    std::pair<int, std::size_t> best{-1, 0};
    std::int32_t node = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        node = Child(node, text[i]);
        if (node < 0) break;
        if (nodes_[node].id >= 0) best = {nodes_[node].id, i + 1};
    }
    return best;
}

TextScanner::TextScanner(TextFile& file, const KeywordTable& keywords)
    : file_(file), keywords_(keywords) {}

int TextScanner::Read() {
    const int unit = ReadUnit(file_);
    if (unit == u'\n') ++line_;
    return unit;
}

void TextScanner::Unread(int unit) {
    if (unit == kEndOfText) return;
    if (unit == u'\n') --line_;
    UnreadUnit(file_, unit);
}

void TextScanner::SkipComment() {
    // To the end of the line, its line feed included. A "#" on a last line without a line feed
    // is only an ignored character: the rest of that line is read as text.
    std::u16string rest;
    for (int unit = Read(); unit != kEndOfText; unit = Read()) {
        if (unit == u'\n') return;
        rest.push_back(static_cast<char16_t>(unit));
    }
    for (auto it = rest.rbegin(); it != rest.rend(); ++it)
        Unread(*it);
}

bool TextScanner::ScanNumber(int first) {
    // Up to two signs, digits; a point followed by an optional sign and digits makes a real.
    text_.clear();
    int unit = first;
    while (IsSign(unit) && text_.size() < 2) {
        text_.push_back(static_cast<char16_t>(unit));
        unit = Read();
    }
    if (!IsDigit(unit)) {
        // Not a number: the first sign is an ignored character.
        Unread(unit);
        for (std::size_t k = text_.size(); k > 1; --k)
            Unread(text_[k - 1]);
        return false;
    }
    const std::size_t signs = text_.size();
    while (IsDigit(unit) && text_.size() <= kMaxTokenLength) {
        text_.push_back(static_cast<char16_t>(unit));
        unit = Read();
    }
    bool real = false;
    if (unit == u'.' && text_.size() <= kMaxTokenLength) {
        const int after = Read();
        int sign = 0;
        int digit = after;
        if (IsSign(after)) {
            sign = after;
            digit = Read();
        }
        if (IsDigit(digit)) {
            real = true;
            text_.push_back(u'.');
            if (sign != 0) text_.push_back(static_cast<char16_t>(sign));
            unit = digit;
            while (IsDigit(unit) && text_.size() <= kMaxTokenLength) {
                text_.push_back(static_cast<char16_t>(unit));
                unit = Read();
            }
        } else {
            // "1." is the integer 1 and an ignored point.
            Unread(digit);
            if (sign != 0) Unread(sign);
            unit = u'.';
        }
    }
    Unread(unit);
    if (text_.size() > kMaxTokenLength) {
        token_.kind = TokenKind::TooLong;
        return true;
    }
    if (real) {
        token_.kind = TokenKind::Real;
        token_.d = LeadingReal(text_);
    } else if (signs == 2) {
        // Two signs before an integer: the first is an ignored character.
        token_.kind = TokenKind::Int;
        token_.i = LeadingInt(std::u16string_view(text_).substr(1));
    } else {
        token_.kind = TokenKind::Int;
        token_.i = LeadingInt(text_);
    }
    return true;
}

bool TextScanner::ScanString() {
    // Any length: a name of the engine has no limit, so none here either.
    token_.s.clear();
    for (int unit = Read(); unit != kEndOfText; unit = Read()) {
        if (unit == u'"') {
            token_.kind = TokenKind::String;
            return true;
        }
        token_.s.push_back(static_cast<char16_t>(unit));
    }
    token_.kind = TokenKind::Unclosed;
    return true;
}

bool TextScanner::ScanChar() {
    const int c = Read();
    if (c == kEndOfText || c == u'\n') {
        Unread(c);
        return false;
    }
    const int close = Read();
    if (close != u'\'') {
        Unread(close);
        Unread(c);
        return false;
    }
    token_.kind = TokenKind::Char;
    token_.c = static_cast<char16_t>(c);
    return true;
}

bool TextScanner::ScanKeyword(int first) {
    // Longest match: walk the trie as far as the text follows it, then give back what came
    // after the last complete keyword.
    text_.clear();
    std::int32_t node = 0;
    int id = -1;
    std::size_t matched = 0;
    int unit = first;
    for (;;) {
        const std::int32_t next =
            unit == kEndOfText ? -1 : keywords_.Child(node, static_cast<char16_t>(unit));
        if (next < 0) break;
        node = next;
        text_.push_back(static_cast<char16_t>(unit));
        if (keywords_.nodes_[node].id >= 0) {
            id = keywords_.nodes_[node].id;
            matched = text_.size();
        }
        unit = Read();
    }
    // The first unit is the caller's: without a keyword it is an ignored character.
    if (text_.empty()) return false;
    Unread(unit);
    for (std::size_t k = text_.size(); k > std::max<std::size_t>(matched, 1); --k)
        Unread(text_[k - 1]);
    if (id < 0) return false;
    token_.kind = TokenKind::Keyword;
    token_.keyword = id;
    return true;
}

const Token& TextScanner::Next() {
    for (;;) {
        const int unit = Read();
        if (unit == kEndOfText) {
            token_.kind = TokenKind::End;
            return token_;
        }
        if (IsSeparator(unit)) continue;
        switch (unit) {
        case u'#':
            SkipComment();
            continue;
        case u'(':
            token_.kind = TokenKind::Open;
            return token_;
        case u')':
            token_.kind = TokenKind::Close;
            return token_;
        case u'"':
            ScanString();
            return token_;
        case u'\'':
            if (ScanChar()) return token_;
            continue;
        default:
            break;
        }
        if ((IsDigit(unit) || IsSign(unit)) && ScanNumber(unit)) return token_;
        if (!IsDigit(unit) && !IsSign(unit) && ScanKeyword(unit)) return token_;
        // Begins no token: ignored, one unit at a time.
    }
}

} // namespace vesk
