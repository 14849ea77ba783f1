// Symbol files as the tests read them: the engine writes UTF-16LE with a mark; the tests
// compare plain ASCII.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "drawing_support.h"

namespace vesk::testing {

// The file's text when it is UTF-16LE ASCII after the mark; "<not ascii>" or "" otherwise.
inline std::string ReadSymbolFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) return {};
    std::string out;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        if (bytes[i + 1] != 0) return "<not ascii>";
        out.push_back(bytes[i]);
    }
    return out;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace vesk::testing
