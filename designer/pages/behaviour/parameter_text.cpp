/*
 * Cuts flat parameter texts into fields and items, maps words to constant names and back, scans
 * property-state texts and removes line continuations. Most of the cutting functions search for a
 * separator and pass its place to Before or After, and npos carries the case of no separator:
 * Before then gives the whole text, After gives "". Nothing is kept between calls. The two token
 * scanners store their progress in the caller's pos, so a scan goes on by passing the same
 * variable again.
 */
#include "designer/pages/behaviour/parameter_text.h"

#include <array>

namespace vesk::designer::behaviour {

namespace {

constexpr std::size_t npos = TextView::npos;

Text Before(TextView text, std::size_t at) {
    return Text(text.substr(0, at));
}

// npos has to be caught before the addition: npos + 1 wraps to 0 and would give back the whole
// text.
Text After(TextView text, std::size_t at, std::size_t width) {
    return at == npos ? Text() : Text(text.substr(at + width));
}

// The start of field n (1-based) at the separator, npos when the text has fewer fields.
std::size_t FieldStart(TextView text, int n, TextView separator) {
    // For "ab#" field 2 starts at 3, the text's size, which is an empty field and not a missing
    // one; field 3 gives npos.
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const std::size_t at = text.find(separator, start);
        if (at == npos) return npos;
        start = at + separator.size();
    }
    return start;
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// The first of the tokens at or after pos: its index and place, or npos.
template <std::size_t N>
Text NextToken(TextView text, std::size_t& pos, const std::array<TextView, N>& tokens) {
    std::size_t best = npos;
    std::size_t which = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t at = pos <= text.size() ? text.find(tokens[i], pos) : npos;
        if (at < best) {
            best = at;
            which = i;
        }
    }
    if (best == npos) return {};
    // Index 0 must therefore be "##" in each token array. Stopping on the second "#" lets pairs
    // overlap: in "a###b" the first call moves pos from 0 to 2, the next finds the pair at 2 and
    // moves it to 3. The changed pos tells this "" from nothing found.
    if (which == 0) { // "##": onto its second "#"
        pos = best + 1;
        return {};
    }
    pos = best + tokens[which].size();
    return Text(tokens[which]);
}

} // namespace

Text CommandNameOf(TextView text) {
    return Before(text, text.find(u'#'));
}

Text FirstField(TextView text) {
    const std::size_t at = text.find(u'#');
    return at == npos ? Text() : Before(text, at);
}

Text ParameterPart(TextView text) {
    return After(text, text.find(u'#'), 1);
}

Text SecondField(TextView text) {
    const Text rest = ParameterPart(text);
    if (text.find(u'#') == npos) return {};
    return Before(rest, rest.find(u'#'));
}

Text AfterSecondField(TextView text) {
    const std::size_t first = text.find(u'#');
    if (first == npos) return {};
    return After(text, text.find(u'#', first + 1), 1);
}

Text HashField(TextView text, int n) {
    if (n < 1) return {};
    const std::size_t start = FieldStart(text, n, u"#");
    if (start == npos) return {};
    // The closing "#" is required here, unlike in Field: field 2 of "a#b" is "" here and "b"
    // there.
    const std::size_t end = text.find(u'#', start);
    if (end == npos) return {};
    return Text(text.substr(start, end - start));
}

Text Field(TextView text, int n, TextView separator) {
    if (n < 1 || separator.empty()) return {};
    const std::size_t start = FieldStart(text, n, separator);
    if (start == npos) return {};
    const std::size_t end = text.find(separator, start);
    return Text(text.substr(start, end == npos ? npos : end - start));
}

Text ListItem(TextView text, int n) {
    const int count = CountFields(text, u"&&");
    // With "a&&b" both n = 5 and n = 0 become 2 and give "b". An empty text counts 0 fields, so n
    // becomes 1 and Field gives "".
    if (n < 1 || n > count) n = count < 1 ? 1 : count;
    return Field(text, n, u"&&");
}

Text TextBefore(TextView text, TextView separator) {
    const std::size_t at = text.find(separator);
    return at == npos ? Text() : Before(text, at);
}

Text TextAfter(TextView text, TextView separator) {
    const std::size_t at = text.find(separator);
    return at == npos ? Text(text) : After(text, at, separator.size());
}

Text BeforeComma(TextView text) {
    return Before(text, text.find(u','));
}

Text AfterComma(TextView text) {
    return After(text, text.find(u','), 1);
}

int CountFields(TextView text, TextView separator) {
    if (text.empty()) return 0;
    int count = 1;
    // The search resumes behind the whole separator, so matches do not overlap: "a&&&b" has 2
    // fields at "&&".
    for (std::size_t at = text.find(separator); at != npos && !separator.empty();
         at = text.find(separator, at + separator.size()))
        ++count;
    return count;
}

int CountParameterFields(TextView text) {
    int hashes = 0;
    for (char16_t c : text)
        hashes += c == u'#';
    if (hashes == 0) return 0;
    // The reduction is set, not summed, however many tokens occur, and the "cvEnabled##" test
    // comes last to override the 1. "cvEnabled#a#" gives 2 - 1 = 1, "cvEnabled##a#" gives 3 - 2 =
    // 1. The early return for no "#" keeps the result from going below 0.
    int reduction = 0;
    for (TextView token : {u"cvEnabled", u"##", u"cvDisabled", u"cvDisplayDisabled",
                           u"cvDisplayFilterName", u"cvDisplayPropertyValue"})
        if (text.find(token) != npos) reduction = 1;
    if (text.find(u"cvEnabled##") != npos) reduction = 2;
    return hashes - reduction;
}

Text ToConstantName(TextView word) {
    return u"cv" + Text(word);
}

Text FromConstantName(TextView name) {
    // The size test keeps substr from throwing on a name shorter than the prefix.
    return name.size() <= 2 ? Text() : Text(name.substr(2));
}

Text ToMetaTypeConstant(TextView caption) {
    return u"cvMetaType" + Text(caption);
}

Text FromMetaTypeConstant(TextView name) {
    // 10 is the length of "cvMetaType", so "cvMetaTypeView" gives "View".
    return name.size() <= 10 ? Text() : Text(name.substr(10));
}

Text ToDisplayConstant(TextView mode) {
    return u"cvDisplay" + Text(mode);
}

Text FromDisplayConstant(TextView name) {
    return name.size() <= 9 ? Text() : Text(name.substr(9));
}

Text NextEnabledToken(TextView text, std::size_t& pos) {
    // "cvDisplayDisabled" does not contain "cvDisabled", so this scanner passes over the display
    // constants.
    static constexpr std::array<TextView, 3> kTokens = {u"##", u"cvEnabled", u"cvDisabled"};
    return NextToken(text, pos, kTokens);
}

Text NextDisplayToken(TextView text, std::size_t& pos) {
    static constexpr std::array<TextView, 4> kTokens = {
        u"##", u"cvDisplayDisabled", u"cvDisplayFilterName", u"cvDisplayPropertyValue"};
    return NextToken(text, pos, kTokens);
}

Text StripContinuations(TextView text) {
    if (text.find(u'\\') == npos) return Text(text);
    Text out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == u'\\') {
            // Looks ahead without moving i. If no line feed follows the blanks, the backslash is
            // copied below and the blanks after it are kept.
            std::size_t j = i + 1;
            while (j < text.size() && (IsBlank(text[j]) || text[j] == u'\r'))
                ++j;
            if (j < text.size() && text[j] == u'\n') {
                ++j;
                while (j < text.size() && IsBlank(text[j]))
                    ++j;
                i = j;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

Text SqueezeParameterText(TextView text) {
    // Continuations go first, so that blanks left on both sides of a line break form one run for
    // the loop.
    const Text plain = StripContinuations(text);
    Text out;
    out.reserve(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char16_t c = plain[i];
        if (IsBlank(c)) {
            // A blank run goes when it touches a "#" or either end.
            std::size_t j = i;
            while (j < plain.size() && IsBlank(plain[j]))
                ++j;
            const bool atStart = out.empty() || out.back() == u'#';
            const bool atEnd = j == plain.size() || plain[j] == u'#';
            if (!atStart && !atEnd) out.append(plain, i, j - i);
            // The loop's ++i then lands on j. " a b # c " becomes "a b#c".
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

TextView ForbiddenSeparatorIn(TextView value) {
    // The order of this list decides which separator is reported: "a,b#c" gives "#". A single "&"
    // or ":" passes. The view returned points at a literal and stays valid.
    for (TextView separator : {u"#", u"&&", u",", u"::", u"[", u"]"})
        if (value.find(separator) != npos) return separator;
    return {};
}

} // namespace vesk::designer::behaviour
