#include "platform/text/utf.h"

namespace vesk::text {

std::u16string FromUtf8(std::string_view utf8) {
    std::u16string out;
    for (char c : utf8) out.push_back(static_cast<unsigned char>(c));
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    for (char16_t c : utf16) out.push_back(static_cast<char>(c));
    return out;
}

} // namespace vesk::text
