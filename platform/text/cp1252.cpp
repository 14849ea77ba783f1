#include "platform/text/utf.h"

#include <array>

namespace vesk::text {

namespace {

// Bytes 80 to 9F; the rest of the page is Latin-1. The undefined bytes keep
// their own value, as Windows maps them.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

std::u16string FromWindows1252(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.push_back(b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : char16_t{b});
    }
    return out;
}

bool ToWindows1252(std::u16string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (const char16_t c : text) {
        int byte = -1;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            byte = c;
        } else {
            for (std::size_t i = 0; i < kHighControls.size(); ++i)
                if (kHighControls[i] == c && c > 0xFF) byte = static_cast<int>(0x80 + i);
        }
        if (byte < 0) return false;
        out.push_back(static_cast<char>(byte));
    }
    return true;
}

} // namespace vesk::text
