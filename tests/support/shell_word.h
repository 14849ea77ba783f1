// Text put into a shell command as one word the shell reads back unchanged, spaces and quotes
// included (a checkout may lie in a folder whose name holds a space).
#pragma once

#include <string>
#include <string_view>

namespace vesk::testing {

inline std::string ShellWord(std::string_view text) {
    std::string word = "'";
    for (const char c : text) {
        if (c == '\'')
            word += "'\\''";
        else
            word += c;
    }
    return word + "'";
}

} // namespace vesk::testing
