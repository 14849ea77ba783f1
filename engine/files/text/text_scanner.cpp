#include "files/text/text_scanner.h"

#include "files/text/text_file.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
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
// Space, tab, carriage return, line feed and comma, as bits by unit: one test per unit.
constexpr std::uint64_t kSeparators =
    1ULL << u' ' | 1ULL << u'\t' | 1ULL << u'\r' | 1ULL << u'\n' | 1ULL << u',';
bool IsSeparator(int unit) {
    return static_cast<unsigned>(unit) < 64 && (kSeparators >> unit & 1) != 0;
}

// The value of at most 15 decimal digits with a point before the last `fraction` of them: the
// digits as an integer and the power of ten are both exact doubles, so their quotient is the
// correctly rounded value the standard conversion gives too.
double ExactDecimal(std::uint64_t digits, int fraction, bool negative) {
    constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double magnitude = static_cast<double>(digits) / kPowers[fraction];
    return negative ? -magnitude : magnitude;
}

// A decimal "-ddd.ddd" of at most 15 digits, as the writer puts reals, by ExactDecimal. False
// for any other form.
bool ShortDecimal(std::u16string_view text, double& value) {
    const bool negative = !text.empty() && text[0] == u'-';
    std::uint64_t digits = 0;
    int count = 0, fraction = -1;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'.' && fraction < 0) {
            fraction = 0;
            continue;
        }
        if (!IsDigit(unit)) return false;
        digits = digits * 10 + static_cast<std::uint64_t>(unit - u'0');
        if (fraction >= 0) ++fraction;
        if (++count > 15) return false;
    }
    if (fraction <= 0 || count == fraction) return false;
    value = ExactDecimal(digits, fraction, negative);
    return true;
}

// The leading decimal number of the text, as the standard conversion reads it ("1.-5" is 1).
// The text is a number token: at most kMaxTokenLength units, all ASCII.
double LeadingReal(std::u16string_view text) {
    if (double value; ShortDecimal(text.substr(!text.empty() && text[0] == u'+' ? 1 : 0), value))
        return value;
    char narrow[kMaxTokenLength];
    const std::size_t n = std::min(text.size(), kMaxTokenLength);
    for (std::size_t i = 0; i < n; ++i)
        narrow[i] = static_cast<char>(text[i]);
    const char* first = narrow;
    if (n > 0 && narrow[0] == '+') ++first;
    double value = 0;
    const auto [end, ec] = std::from_chars(first, narrow + n, value, std::chars_format::fixed);
    (void)end;
    return ec == std::errc() ? value : 0.0;
}

// How a number token starts the units (past their end, the input ends): its length, its
// leading signs and whether it is a real. Up to two signs, digits; a point followed by an
// optional sign and digits makes a real ("1." is the integer 1 and an ignored point). Not a
// number (length 1: the first sign is an ignored character) without a digit after the signs.
struct NumberShape {
    bool number = false;
    bool real = false;
    std::size_t signs = 0;
    std::size_t length = 1;
};

NumberShape MeasureNumber(std::u16string_view units) {
    const auto at = [&](std::size_t i) -> int { return i < units.size() ? units[i] : kEndOfText; };
    NumberShape shape;
    std::size_t i = 0;
    while (i < 2 && IsSign(at(i)))
        ++i;
    if (!IsDigit(at(i))) return shape;
    shape.number = true;
    shape.signs = i;
    while (IsDigit(at(i)) && i <= kMaxTokenLength)
        ++i;
    if (at(i) == u'.' && i <= kMaxTokenLength) {
        std::size_t j = i + 1;
        if (IsSign(at(j))) ++j;
        if (IsDigit(at(j))) {
            shape.real = true;
            for (i = j; IsDigit(at(i)) && i <= kMaxTokenLength;)
                ++i;
        }
    }
    shape.length = i;
    return shape;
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

// A word's length and three samples of four units (its start, middle and end), folded into one
// number: enough to tell apart the keywords of a table without a loop over their units.
std::uint64_t SampleKey(std::u16string_view word) {
    const std::size_t n = word.size();
    if (n < 4) {
        std::uint64_t key = n;
        for (char16_t unit : word)
            key = key << 16 | unit;
        return key;
    }
    std::uint64_t start, middle, end;
    std::memcpy(&start, word.data(), sizeof start);
    std::memcpy(&middle, word.data() + (n - 4) / 2, sizeof middle);
    std::memcpy(&end, word.data() + n - 4, sizeof end);
    return start ^ std::rotl(middle, 21) ^ std::rotl(end, 42) ^ (n * 0x9E3779B97F4A7C15ULL);
}

// Whether the units at a are the word's; inline, four units at a time, since keywords are short.
bool SameUnits(const char16_t* a, std::u16string_view word) {
    const std::size_t n = word.size();
    if (n < 4) {
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != word[i]) return false;
        return true;
    }
    std::uint64_t x, y;
    for (std::size_t i = 0; i + 4 < n; i += 4) {
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, word.data() + i, sizeof y);
        if (x != y) return false;
    }
    // The last four, overlapping those before when the length is not a multiple of four.
    std::memcpy(&x, a + n - 4, sizeof x);
    std::memcpy(&y, word.data() + n - 4, sizeof y);
    return x == y;
}

// Multipliers to try, one after another, from a fixed seed (splitmix64): the same table every run.
std::uint64_t NextMultiplier(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return (z ^ (z >> 31)) | 1;
}

} // namespace

KeywordTable::KeywordTable(std::span<const std::pair<std::u16string_view, int>> words) {
    // The whole keywords, a keyword given again with its last id, as in the trie.
    std::vector<std::pair<std::u16string_view, int>> whole;
    for (const auto& entry : words) {
        const std::u16string_view word = entry.first;
        for (char16_t unit : word) {
            if (unit < 128)
                wordUnits_[unit] = 1;
            else
                wholeWords_ = false;
        }
        if (word.empty()) continue;
        longest_ = std::max(longest_, word.size());
        auto same = std::find_if(whole.begin(), whole.end(),
                                 [&](const auto& w) { return w.first == word; });
        if (same != whole.end())
            same->second = entry.second;
        else
            whole.push_back(entry);
    }
    // The first multiplier that gives every keyword a slot of its own, in a table at most a
    // quarter full, or else the one with the fewest shared slots: probing still finds them.
    int bits = 3;
    while ((std::size_t{1} << bits) < 4 * whole.size())
        ++bits;
    shift_ = 64 - bits;
    std::vector<std::uint64_t> keys;
    for (const auto& w : whole)
        keys.push_back(SampleKey(w.first));
    std::vector<std::uint8_t> used(std::size_t{1} << bits);
    std::uint64_t state = 0x5EED;
    std::size_t fewest = whole.size() + 1;
    for (int attempt = 0; attempt < 256 && fewest > 0; ++attempt) {
        const std::uint64_t multiplier = NextMultiplier(state);
        std::fill(used.begin(), used.end(), 0);
        std::size_t shared = 0;
        for (std::uint64_t key : keys)
            shared += used[(key * multiplier) >> shift_]++ != 0;
        if (shared < fewest) {
            fewest = shared;
            multiplier_ = multiplier;
        }
    }
    slots_.resize(used.size());
    const std::size_t mask = slots_.size() - 1;
    for (const auto& [word, id] : whole) {
        std::size_t i = SlotOf(word);
        while (slots_[i].id >= 0)
            i = (i + 1) & mask;
        slots_[i] = {static_cast<std::uint32_t>(units_.size()),
                     static_cast<std::uint32_t>(word.size()), id};
        units_.append(word);
    }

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

std::size_t KeywordTable::SlotOf(std::u16string_view word) const {
    return static_cast<std::size_t>((SampleKey(word) * multiplier_) >> shift_);
}

std::int32_t KeywordTable::WholeWordSlot(std::u16string_view word) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = SlotOf(word);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.id < 0) return -1;
        if (slot.length == word.size() && SameUnits(units_.data() + slot.first, word))
            return static_cast<std::int32_t>(i);
    }
}

bool KeywordTable::IsWholeWordAt(std::int32_t slot, std::u16string_view text) const {
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    // The run ends after the keyword, or the text does (as LongestMatch would also find it).
    return s.length <= text.size() &&
           SameUnits(units_.data() + s.first, text.substr(0, s.length)) &&
           (s.length == text.size() || !IsWordUnit(text[s.length]));
}

std::pair<int, std::size_t> KeywordTable::LongestMatch(std::u16string_view text) const {
    std::int32_t slot = -1;
    return LongestMatch(text, slot);
}

std::pair<int, std::size_t> KeywordTable::LongestMatch(std::u16string_view text,
                                                       std::int32_t& slot) const {
    std::size_t run = 0;
    if (wholeWords_)
        while (run < text.size() && IsWordUnit(text[run]))
            ++run;
    return MatchRun(text, run, slot);
}

std::pair<int, std::size_t> KeywordTable::MatchRun(std::u16string_view text, std::size_t run,
                                                   std::int32_t& slot) const {
    slot = -1;
    if (wholeWords_ && run > 0) {
        slot = WholeWordSlot(text.substr(0, run));
        if (slot >= 0) return {slots_[static_cast<std::size_t>(slot)].id, run};
    }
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
    : file_(file), cursor_(ReadCursor(file)), keywords_(keywords) {}

inline int TextScanner::Read() {
    const int unit = cursor_.next < cursor_.limit ? *cursor_.next++ : ReadUnit(file_);
    if (unit == u'\n') ++line_;
    return unit;
}

void TextScanner::Unread(int unit) {
    if (unit == kEndOfText) return;
    if (unit == u'\n') --line_;
    UnreadUnit(file_, unit);
}

std::u16string_view TextScanner::Ahead(int first, std::size_t most,
                                       bool (*continues)(const TextScanner&, int)) {
    // The unit just read stands before the cursor, and the units after it are the input's
    // next ones, when it came from the buffer.
    const TextCursor& c = cursor_;
    if (c.next > c.start && c.next[-1] == first &&
        static_cast<std::size_t>(c.limit - c.next) >= most - 1)
        return {c.next - 1, most};
    // Near the end of the buffer, or after units given back: read ahead, give back later. Only
    // as far as the token may reach, since each unit read ahead is given back one at a time.
    std::size_t n = 0;
    ahead_[n++] = static_cast<char16_t>(first);
    while (n < most) {
        const int unit = Read();
        if (unit == kEndOfText) break;
        ahead_[n++] = static_cast<char16_t>(unit);
        if (!continues(*this, unit)) break;
    }
    return {ahead_, n};
}

void TextScanner::Consume(std::u16string_view ahead, std::size_t count) {
    if (ahead.data() != ahead_) {
        // Numbers and keywords hold no line feed: the line stays.
        cursor_.next = ahead.data() + count;
        return;
    }
    for (std::size_t k = ahead.size(); k > count; --k)
        Unread(ahead[k - 1]);
}

void TextScanner::SkipComment() {
    // To the end of the line, its line feed included.
    const char16_t* feed = std::find(cursor_.next, cursor_.limit, u'\n');
    if (feed != cursor_.limit) {
        cursor_.next = feed + 1;
        ++line_;
        return;
    }
    // A "#" on a last line without a line feed is only an ignored character: the rest of that
    // line is read as text.
    std::u16string rest;
    for (int unit = Read(); unit != kEndOfText; unit = Read()) {
        if (unit == u'\n') return;
        rest.push_back(static_cast<char16_t>(unit));
    }
    for (auto it = rest.rbegin(); it != rest.rend(); ++it)
        Unread(*it);
}

std::size_t TextScanner::NumberToken(std::u16string_view ahead, bool& number) {
    const NumberShape shape = MeasureNumber(ahead);
    number = shape.number;
    if (!shape.number) return shape.length;
    if (shape.length > kMaxTokenLength) {
        token_.kind = TokenKind::TooLong;
        return shape.length;
    }
    const std::u16string_view text = ahead.substr(0, shape.length);
    if (shape.real) {
        token_.kind = TokenKind::Real;
        token_.d = LeadingReal(text);
    } else {
        // Two signs before an integer: the first is an ignored character.
        token_.kind = TokenKind::Int;
        token_.i = LeadingInt(shape.signs == 2 ? text.substr(1) : text);
    }
    return shape.length;
}

bool TextScanner::ScanNumber(int first) {
    // Signs, digits and the point are all a number is made of.
    const std::u16string_view ahead = Ahead(first, kLookahead, [](const TextScanner&, int unit) {
        return IsDigit(unit) || IsSign(unit) || unit == u'.';
    });
    bool number = false;
    Consume(ahead, NumberToken(ahead, number));
    return number;
}

bool TextScanner::ScanString() {
    // Any length: a name of the engine has no limit, so none here either.
    token_.s.clear();
    for (;;) {
        const char16_t* from = cursor_.next;
        const char16_t* quote = std::find(from, cursor_.limit, u'"');
        line_ += std::count(from, quote, u'\n');
        token_.s.append(from, quote);
        cursor_.next = quote;
        if (quote != cursor_.limit) {
            ++cursor_.next;
            token_.kind = TokenKind::String;
            return true;
        }
        // The next buffer, or units given back.
        const int unit = Read();
        if (unit == kEndOfText) break;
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
    // Longest match; what came after the last complete keyword is read again. The first unit
    // is the caller's: without a keyword it is an ignored character.
    // No keyword reaches past its longest, nor past a unit no keyword holds.
    const std::u16string_view ahead = Ahead(
        first, std::min(keywords_.longest_, kLookahead), [](const TextScanner& scanner, int unit) {
            return unit >= 128 || scanner.keywords_.wordUnits_[unit] != 0;
        });
    // A saved file says its keywords in the same order again and again: the keyword that came
    // after the last two the previous time is tried first, by one comparison.
    Guess& guess = GuessSlot();
    std::int32_t slot = -1;
    std::pair<int, std::size_t> match;
    if (MadeAfterLastTwo(guess) && keywords_.IsWholeWordAt(guess.slot, ahead)) {
        const auto& s = keywords_.slots_[static_cast<std::size_t>(guess.slot)];
        match = {s.id, s.length};
    } else {
        match = keywords_.LongestMatch(ahead, slot);
    }
    const auto [id, length] = match;
    Consume(ahead, std::max<std::size_t>(length, 1));
    if (id < 0) return false;
    KeywordToken(guess, slot, id);
    return true;
}

TextScanner::Guess& TextScanner::GuessSlot() {
    const std::uint32_t pair =
        static_cast<std::uint32_t>(previous_[0]) * 31u + static_cast<std::uint32_t>(previous_[1]);
    return guesses_[pair % std::size(guesses_)];
}

void TextScanner::KeywordToken(Guess& guess, std::int32_t slot, int id) {
    token_.kind = TokenKind::Keyword;
    token_.keyword = id;
    if (slot >= 0) guess = {{previous_[0], previous_[1]}, slot};
    previous_[0] = previous_[1];
    previous_[1] = id;
}

TextScanner::Quick TextScanner::QuickKeyword(const char16_t* p) {
    if (!keywords_.wholeWords_) return Quick::Slow;
    const char16_t* const limit = cursor_.limit;
    // The keyword that followed the last two keywords before, when the run of word units here
    // is that keyword whole.
    Guess& guess = GuessSlot();
    if (MadeAfterLastTwo(guess)) {
        const auto& s = keywords_.slots_[static_cast<std::size_t>(guess.slot)];
        if (static_cast<std::size_t>(limit - p) > s.length &&
            SameUnits(p, {keywords_.units_.data() + s.first, s.length}) &&
            !keywords_.IsWordUnit(p[s.length])) {
            cursor_.next = p + s.length;
            KeywordToken(guess, -1, s.id); // the guess stays
            return Quick::Token;
        }
    }
    return QuickKeywordRun(p, guess);
}

TextScanner::Quick TextScanner::QuickKeywordRun(const char16_t* p, Guess& guess) {
    const char16_t* const limit = cursor_.limit;
    const char16_t* end = p;
    while (end < limit && keywords_.IsWordUnit(*end))
        ++end;
    if (end == limit) return Quick::Slow;
    // No keyword reaches past its longest.
    const std::size_t run = std::min(static_cast<std::size_t>(end - p), keywords_.longest_);
    std::int32_t slot = -1;
    const auto [id, length] = keywords_.MatchRun({p, run}, run, slot);
    if (id < 0) {
        // The unit begins no token: ignored.
        cursor_.next = p + 1;
        return Quick::Skipped;
    }
    cursor_.next = p + length;
    KeywordToken(guess, slot, id);
    return Quick::Token;
}

TextScanner::Quick TextScanner::QuickNumber(const char16_t* p) {
    // The same view ScanNumber would take.
    if (static_cast<std::size_t>(cursor_.limit - p) < kLookahead) return Quick::Slow;
    // The forms the writer puts ("-12", "3.250000") are read in one pass; any other goes the
    // general way.
    const char16_t* q = p;
    const bool negative = *q == u'-';
    if (IsSign(*q)) ++q;
    const char16_t* const digits = q;
    std::uint64_t value = 0;
    constexpr std::ptrdiff_t kExactDigits = 15;
    // Reading stops one unit past the exact digits: a digit there sends the number the general
    // way.
    const char16_t* const stop = digits + kExactDigits + 1;
    while (q < stop && IsDigit(*q))
        value = value * 10 + static_cast<std::uint64_t>(*q++ - u'0');
    const std::ptrdiff_t whole = q - digits;
    if (whole > 0 && *q == u'.' && IsDigit(q[1])) {
        const char16_t* const fraction = ++q;
        while (q < stop && IsDigit(*q))
            value = value * 10 + static_cast<std::uint64_t>(*q++ - u'0');
        if (q - digits - 1 <= kExactDigits && !IsDigit(*q)) {
            token_.kind = TokenKind::Real;
            token_.d = ExactDecimal(value, static_cast<int>(q - fraction), negative);
            cursor_.next = q;
            return Quick::Token;
        }
    } else if (whole > 0 && whole <= 9 && !IsDigit(*q) && *q != u'.') {
        token_.kind = TokenKind::Int;
        const auto magnitude = static_cast<std::int32_t>(value);
        token_.i = negative ? -magnitude : magnitude;
        cursor_.next = q;
        return Quick::Token;
    }
    bool number = false;
    cursor_.next = p + NumberToken({p, kLookahead}, number);
    return number ? Quick::Token : Quick::Skipped;
}

TextScanner::Quick TextScanner::QuickString(const char16_t* p) {
    const char16_t* const from = p + 1;
    const char16_t* const limit = cursor_.limit;
    const char16_t* quote = from;
    long feeds = 0;
    for (; quote < limit && *quote != u'"'; ++quote)
        feeds += *quote == u'\n';
    if (quote == limit) return Quick::Slow;
    line_ += feeds;
    token_.kind = TokenKind::String;
    // Appending to the cleared string copies without the checks an assignment makes.
    token_.s.clear();
    token_.s.append(from, quote);
    cursor_.next = quote + 1;
    return Quick::Token;
}

inline TextScanner::Quick TextScanner::QuickToken(const char16_t* p) {
    const char16_t unit = *p;
    switch (unit) {
    case u'(':
    case u')':
        token_.kind = unit == u'(' ? TokenKind::Open : TokenKind::Close;
        cursor_.next = p + 1;
        return Quick::Token;
    case u'"':
        return QuickString(p);
    case u'#':
    case u'\'':
        return Quick::Slow;
    default:
        break;
    }
    if (IsDigit(unit) || IsSign(unit)) return QuickNumber(p);
    return QuickKeyword(p);
}

const Token& TextScanner::Next() {
    for (;;) {
        const char16_t* p = cursor_.next;
        const char16_t* const limit = cursor_.limit;
        long feeds = 0;
        for (; p < limit && IsSeparator(*p); ++p)
            feeds += *p == u'\n';
        line_ += feeds;
        cursor_.next = p;
        if (p < limit) {
            const Quick quick = QuickToken(p);
            if (quick == Quick::Token) return token_;
            if (quick == Quick::Skipped) continue;
        }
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
