/*
 * Converts text between UTF-8 and UTF-16 and repairs ill-formed input instead of failing.
 * DecodeOne is the single reader of UTF-8: FromUtf8 turns each of its failures into a replacement
 * character and goes on, while IsValidUtf8 stops at the first one, so both agree on what is valid.
 * FromEightBit relies on that agreement to choose between UTF-8 and Windows-1252. In the other
 * direction, ToUtf8 joins surrogate pairs and replaces lone surrogates by the same pairing test as
 * ReplaceLoneSurrogates.
 */
#include "platform/text/utf.h"

#include <cstdint>

namespace vesk::text {

namespace {

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Decodes one UTF-8 sequence at bytes[pos]. On success stores the code point
// and returns the sequence length; on failure returns 0 and stores in length
// the size of the maximal ill-formed subsequence (at least 1).
std::size_t DecodeOne(std::string_view bytes, std::size_t pos, char32_t& cp, std::size_t& bad) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(pos);
    bad = 1;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    std::size_t need;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    // C0 and C1 could only start overlong two-byte forms, and a stray continuation byte cannot
    // lead, so they reach the failing branch with bad still 1.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            lo = 0xA0; // no overlong forms
        else if (lead == 0xED)
            hi = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        if (lead == 0xF0)
            lo = 0x90; // no overlong forms
        else if (lead == 0xF4)
            hi = 0x8F; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (pos + k >= bytes.size()) return 0;
        const unsigned char b = byte(pos + k);
        const unsigned char min = k == 1 ? lo : 0x80;
        const unsigned char max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) return 0;
        cp = (cp << 6) | (b & 0x3F);
        // An accepted byte joins the ill-formed run should a later one fail. With E2 82 41, the
        // byte 82 makes bad 2 and 41 is refused, so FromUtf8 writes one replacement and resumes at
        // 41, which is not lost.
        bad = k + 1;
    }
    return need + 1;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // U+1F600 leaves 0xF600 here: the upper ten bits, 0x3D, give D83D and the lower ten,
        // 0x200, give DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

} // namespace

std::u16string FromUtf8(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no sequence yields more UTF-16 units than it has bytes, since four
    // bytes give two units and an ill-formed run gives one.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        std::size_t bad = 1;
        const std::size_t n = DecodeOne(utf8, pos, cp, bad);
        if (n == 0) {
            out.push_back(kReplacementCharacter);
            pos += bad;
        } else {
            AppendCodePoint(out, cp);
            pos += n;
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (IsHighSurrogate(cp) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
            cp = kReplacementCharacter;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        char32_t cp = 0;
        std::size_t bad = 1;
        const std::size_t n = DecodeOne(bytes, pos, cp, bad);
        if (n == 0) return false;
        pos += n;
    }
    return true;
}

std::u16string FromEightBit(std::string_view bytes) {
    // One ill-formed sequence sends the whole text to Windows-1252: 63 61 66 E9 ends inside the
    // sequence that E9 starts, so it is not UTF-8. Empty and pure ASCII input counts as UTF-8.
    return IsValidUtf8(bytes) ? FromUtf8(bytes) : FromWindows1252(bytes);
}

std::u16string ReplaceLoneSurrogates(std::u16string_view utf16) {
    std::u16string out(utf16);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // In a run of high, high, low only the first unit is replaced, as the second pairs with
        // the third. The length never changes.
        if (IsHighSurrogate(out[i]) && i + 1 < out.size() && IsLowSurrogate(out[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(out[i]) || IsLowSurrogate(out[i])) {
            out[i] = kReplacementCharacter;
        }
    }
    return out;
}

} // namespace vesk::text
