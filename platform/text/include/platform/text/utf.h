// UTF-16 strings and conversions at the operating-system boundary.
#pragma once

#include <string>
#include <string_view>

namespace vesk::text {

std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

} // namespace vesk::text
