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

// A command line of the PostgreSQL test server's script: its verb (start, stop) and the
// server's folder.
inline std::string PgServerCommand(std::string_view script, std::string_view verb,
                                   std::string_view folder) {
    return ShellWord(script) + " " + std::string(verb) + " " + ShellWord(folder);
}

} // namespace vesk::testing
