// Text helpers the shell's tests share (one definition, as the tests compile in batches).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/text/utf.h"

namespace vesk::designer::shell::testing {

inline std::string U8(std::u16string_view s) {
    return text::ToUtf8(s);
}

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace vesk::designer::shell::testing
