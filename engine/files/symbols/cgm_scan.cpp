/*
 * Reads the small pieces of clear-text CGM from UTF-16 text held in memory: blanks and comments,
 * keywords, separators, terminators, numbers and strings. The functions share one scan state,
 * whose cursor moves past what was accepted. The first failure is recorded there with its position
 * and lasts: from then on the text counts as ended, so later reads fail or come back empty.
 * Callers can therefore read several items and check afterwards, then turn the stored position
 * into a line number and a token for the error message.
 */
#include "files/symbols/cgm_scan.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace vesk {
namespace {

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsIgnored(char16_t c) {
    return c == u'_' || c == u'$';
}
bool AtEnd(const CgmScan& s) {
    return s.failed || s.pos >= s.text.size();
}
// A token past the limit ends the input.
bool TooLong(CgmScan& s, std::size_t start, std::size_t limit = kCgmTokenLimit) {
    // CgmFail returns false, so the negation makes this true exactly when the limit is passed,
    // with the failure already recorded.
    return s.pos - start > limit && !CgmFail(s);
}

// The digits, point and exponent of a number at the cursor, as ASCII; false when none.
bool NumberText(CgmScan& s, std::string& out, bool& hasPoint) {
    const std::size_t start = s.pos;
    const std::u16string& t = s.text;
    out.clear();
    hasPoint = false;
    if (!AtEnd(s) && (t[s.pos] == u'+' || t[s.pos] == u'-')) {
        // A plus is dropped because std::from_chars accepts only a minus sign.
        if (t[s.pos] == u'-') out.push_back('-');
        ++s.pos;
    }
    std::size_t digits = 0;
    while (s.pos < t.size() && IsDigit(t[s.pos])) {
        out.push_back(static_cast<char>(t[s.pos++]));
        ++digits;
    }
    if (s.pos < t.size() && t[s.pos] == u'.') {
        hasPoint = true;
        out.push_back('.');
        ++s.pos;
        while (s.pos < t.size() && IsDigit(t[s.pos])) {
            out.push_back(static_cast<char>(t[s.pos++]));
            ++digits;
        }
        // An exponent only after a decimal point.
        if (digits > 0 && s.pos + 1 < t.size() && (t[s.pos] == u'e' || t[s.pos] == u'E')) {
            // The exponent is scanned with a separate index and taken only if a digit follows. For
            // "1.5E;" the number is 1.5 and the cursor stays on the E.
            std::size_t p = s.pos + 1;
            std::string exponent = "e";
            if (t[p] == u'+' || t[p] == u'-') exponent.push_back(static_cast<char>(t[p++]));
            if (p < t.size() && IsDigit(t[p])) {
                while (p < t.size() && IsDigit(t[p]))
                    exponent.push_back(static_cast<char>(t[p++]));
                out += exponent;
                s.pos = p;
            }
        }
    }
    if (TooLong(s, start, kCgmNumberLimit)) return false;
    if (digits == 0) {
        // Going back first makes the recorded error position the start of the token, not the place
        // after a lone sign or point.
        s.pos = start;
        return CgmFail(s);
    }
    return true;
}

} // namespace

bool CgmFail(CgmScan& s) {
    // Only the first failure sets the position; later ones are consequences of it and must not
    // move it.
    if (!s.failed) {
        s.failed = true;
        s.errorPos = std::min(s.pos, s.text.size());
    }
    return false;
}

char16_t CgmPeek(const CgmScan& s) {
    return AtEnd(s) ? u'\0' : s.text[s.pos];
}

void CgmSkipBlanks(CgmScan& s) {
    const std::u16string& t = s.text;
    while (!AtEnd(s)) {
        const char16_t c = t[s.pos];
        if (IsSpace(c)) {
            ++s.pos;
        } else if (c == u'%') {
            const std::size_t end = t.find(u'%', s.pos + 1);
            if (end == std::u16string::npos) {
                CgmFail(s);
                return;
            }
            // Comments run from one percent sign to the next and do not nest.
            s.pos = end + 1;
        } else if (IsIgnored(c)) {
            // A run of underscores or dollar signs alone is skipped; one that starts a keyword
            // belongs to it.
            std::size_t p = s.pos;
            while (p < t.size() && IsIgnored(t[p]))
                ++p;
            // The cursor stays at the start of the run, so that CgmKeyword consumes it.
            if (p < t.size() && (IsLetter(t[p]) || IsDigit(t[p]))) return;
            s.pos = p;
        } else {
            return;
        }
    }
}

// Needs real white space at the cursor; a comment directly there does not count, though comments
// after the first blank are skipped.
bool CgmRequireBlank(CgmScan& s) {
    if (AtEnd(s) || !IsSpace(s.text[s.pos])) return CgmFail(s);
    CgmSkipBlanks(s);
    return !s.failed;
}

// Returns the word in upper case without underscores and dollar signs, so "Beg_Pic" gives
// "BEGPIC". An empty result with the cursor put back means no keyword starts here, which is not a
// failure in itself; a word past the limit also gives an empty result but does fail.
std::u16string CgmKeyword(CgmScan& s) {
    const std::size_t start = s.pos;
    std::u16string word;
    const std::u16string& t = s.text;
    while (!AtEnd(s) && (IsLetter(t[s.pos]) || IsDigit(t[s.pos]) || IsIgnored(t[s.pos]))) {
        const char16_t c = t[s.pos++];
        if (IsIgnored(c)) continue;
        word.push_back(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c);
        if (TooLong(s, start)) return {};
    }
    if (word.empty() || !IsLetter(word.front())) {
        s.pos = start;
        return {};
    }
    return word;
}

// True when another item may follow: after a comma, or after blanks alone, as in "1 2". Before a
// terminator, a closing parenthesis or the end, as in "1 ;", it returns false and puts the cursor
// back before the blanks. What follows a comma is not checked here.
bool CgmSeparator(CgmScan& s) {
    if (s.failed) return false;
    const std::size_t start = s.pos;
    CgmSkipBlanks(s);
    if (CgmPeek(s) == u',') {
        ++s.pos;
        CgmSkipBlanks(s);
        return !s.failed;
    }
    const char16_t c = CgmPeek(s);
    if (s.pos == start || s.failed || c == u';' || c == u'/' || c == u')' || c == u'\0') {
        if (!s.failed) s.pos = start;
        return false;
    }
    return true;
}

// Blanks after the terminator are skipped too, leaving the cursor at the next element or at the
// end.
bool CgmTerminator(CgmScan& s) {
    CgmSkipBlanks(s);
    const char16_t c = CgmPeek(s);
    if (c != u';' && c != u'/') return CgmFail(s);
    ++s.pos;
    CgmSkipBlanks(s);
    return !s.failed;
}

// Looks ahead without moving, and accepts the same starts as NumberText: "-.5" does, "+." does
// not.
bool CgmStartsNumber(const CgmScan& s) {
    if (AtEnd(s)) return false;
    const std::u16string& t = s.text;
    std::size_t p = s.pos;
    if (t[p] == u'+' || t[p] == u'-') ++p;
    if (p < t.size() && t[p] == u'.') ++p;
    return p < t.size() && IsDigit(t[p]);
}

bool CgmInteger(CgmScan& s, int& value) {
    std::string digits;
    bool hasPoint = false;
    if (!NumberText(s, digits, hasPoint)) return false;
    if (hasPoint) return CgmFail(s);
    long long v = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // On overflow from_chars leaves v untouched, so the sign picks the extreme, which the clamp
    // below then narrows: 99999999999 gives 2147483647.
    if (r.ec == std::errc::result_out_of_range) v = digits.front() == '-' ? LLONG_MIN : LLONG_MAX;
    // Values past 32 bits keep the nearest one.
    value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    return true;
}

bool CgmNumber(CgmScan& s, double& value) {
    std::string digits;
    bool hasPoint = false;
    if (!NumberText(s, digits, hasPoint)) return false;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number no double holds is refused rather than drawn at infinity.
    if (r.ec != std::errc() || !std::isfinite(value)) return CgmFail(s);
    return true;
}

bool CgmStartsString(const CgmScan& s) {
    const char16_t c = CgmPeek(s);
    return c == u'\'' || c == u'"';
}

bool CgmString(CgmScan& s, std::u16string& value) {
    if (!CgmStartsString(s)) return CgmFail(s);
    const char16_t quote = s.text[s.pos];
    // The string ends at the next quote of the kind that opened it, so the other kind can stand
    // inside. Line breaks and percent signs are kept as text.
    const std::size_t end = s.text.find(quote, s.pos + 1);
    if (end == std::u16string::npos) return CgmFail(s);
    value.assign(s.text, s.pos + 1, end - s.pos - 1);
    s.pos = end + 1;
    return true;
}

int CgmLineAt(const CgmScan& s, std::size_t pos) {
    const auto end = s.text.begin() + static_cast<std::ptrdiff_t>(std::min(pos, s.text.size()));
    const auto lines = std::count(s.text.begin(), end, u'\n');
    return static_cast<int>(std::min<std::ptrdiff_t>(lines + 1, INT_MAX));
}

std::u16string CgmTokenAt(const CgmScan& s, std::size_t pos) {
    std::size_t end = pos;
    while (end < s.text.size() && end - pos < 40 && !IsSpace(s.text[end]))
        ++end;
    // The check matters because substr throws when the position lies beyond the text.
    return pos < s.text.size() ? s.text.substr(pos, end - pos) : std::u16string();
}

} // namespace vesk
